#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "core/concurrency/ManualExecutor.h"
#include "core/events/EventRouter.h"
#include "core/time/ManualTimeSource.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counts every allocation of the process, so that the router's hot path can be shown not to allocate.
// Kept out of line, like the deletes below: inlined, the pairing with malloc is taken for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace nimbrel {
namespace {

// Short texts and no actions: copying these events allocates nothing, so what is counted is the
// router's own doing.
HUDEvent event(std::uint8_t number, HUDKind kind, std::string key, HUDPriority priority) {
    return HUDEvent({.id = Uuid(Uuid::Bytes{number}),
                     .sourceID = SourceID::app(),
                     .kind = kind,
                     .semanticKey = std::move(key),
                     .priority = priority,
                     .content = MessageContent{"m"},
                     .createdAt = MonotonicInstant(),
                     .sensitivity = DataSensitivity::publicState});
}

// The router holds a full queue of 8 low-priority events and shows a normal one. Each cycle completes
// the shown event (the queue head is presented) and submits it again (it pre-empts the head, which
// returns to the queue): the queue stays full throughout.
void runCycles(benchmark::State& state, bool withStream) {
    ManualTimeSource clock;
    ManualExecutor executor;
    EventRouter router(clock, executor, PresentationPolicy::defaultPolicy());
    const auto stream = withStream ? router.outputs() : nullptr;
    for (std::uint8_t number = 1; number <= 8; ++number) {
        router.submit(event(number, HUDKind::media, "media." + std::to_string(number), HUDPriority::low));
    }
    const HUDEvent shown = event(100, HUDKind::timer, "timer.main", HUDPriority::normal);
    router.noteMode(HUDMode::compact());
    router.completePresentation(router.activeEvent()->id());
    router.submit(event(1, HUDKind::media, "media.1", HUDPriority::low));
    router.submit(shown);

    const long before = allocations.load();
    for (auto _ : state) {
        router.completePresentation(shown.id());
        router.submit(shown);
    }
    state.counters["allocations/cycle"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
    if (router.pendingCount() != 8) {
        state.SkipWithError("the queue did not stay full");
    }
}

void BM_RouterSubmitCompleteCycle(benchmark::State& state) {
    runCycles(state, false);
}
BENCHMARK(BM_RouterSubmitCompleteCycle);

// The same with an unread output stream attached: it fills up, and each overflow puts one resync in
// place of the 64 outputs it holds.
void BM_RouterSubmitCompleteCycleWithStream(benchmark::State& state) {
    runCycles(state, true);
}
BENCHMARK(BM_RouterSubmitCompleteCycleWithStream);

}  // namespace
}  // namespace nimbrel
