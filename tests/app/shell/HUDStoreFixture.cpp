/*
 * Makes numbered sample events and joins a store to a real router on one manual clock and one
 * manual executor. The helpers that advance time, apply input or submit events settle afterwards,
 * so a test sees the finished exchange. To look at the moment before the other side has heard, a
 * test calls the store or router directly.
 */
#include "tests/app/shell/HUDStoreFixture.h"

#include <string>
#include <utility>

#include "core/events/PresentationPolicy.h"
#include "core/events/SerialEventRouter.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel::testing_support {

HUDEvent sampleUnderKey(std::uint8_t number, std::uint8_t keyOf, std::optional<Duration> peekDuration,
                        HUDPriority priority, HUDKind kind) {
    EventBuilder sample = EventBuilder::message(number);
    sample.kind = kind;
    sample.semanticKey = "sample." + std::to_string(keyOf);
    sample.priority = priority;
    sample.peekDuration = peekDuration;
    return sample.build();
}

HUDEvent sampleEvent(std::uint8_t number, std::optional<Duration> peekDuration, HUDPriority priority, HUDKind kind) {
    return sampleUnderKey(number, number, peekDuration, priority, kind);
}

void PrintTo(const ModeReport& report, std::ostream* stream) {
    // Indexed by the number of the mode's kind, so the order must match that enumeration.
    static constexpr const char* kinds[] = {"hidden", "compact", "peek", "expanded", "pinned"};
    *stream << kinds[static_cast<int>(report.mode.kind())];
    if (const auto id = report.mode.peekEventID()) {
        *stream << ' ' << id->string();
    }
    *stream << (report.keyboardMode ? " keyboard" : "");
}

// The store is built from the router, clock and executor, which is why the class declares it after
// them.
HUDStoreFixture::HUDStoreFixture()
    : router(std::make_shared<EventRouter>(clock, main, PresentationPolicy::defaultPolicy())),
      store(HUDStore::create(SerialEventRouter(router, main), clock, main)) {
    modeObservation = store->addModeObserver([this](const HUDMode& mode, bool keyboard) {
        modeReports.push_back({mode, keyboard});
    });
    store->startConsuming();
    settle();
}

HUDStoreFixture::~HUDStoreFixture() {
    // Work still queued after the stop runs in the settle below, while the members it may use
    // still exist.
    store->stop();
    settle();
}

void HUDStoreFixture::settle() {
    main.runUntilIdle();
}

void HUDStoreFixture::advance(Duration delta) {
    clock.advance(delta);
    settle();
}

bool HUDStoreFixture::apply(const HUDInput& input) {
    const bool accepted = store->apply(input);
    settle();
    return accepted;
}

void HUDStoreFixture::submit(HUDEvent event) {
    router->submit(std::move(event));
    settle();
}

const HUDMode& HUDStoreFixture::mode() {
    return store->mode().value();
}

}  // namespace nimbrel::testing_support
