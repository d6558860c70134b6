#include <benchmark/benchmark.h>

#include "core/events/HUDStateMachine.h"

namespace nimbrel {
namespace {

// One transition: a presentation while peeking, which restarts the peek timer ([cancel, schedule]).
void BM_StateMachinePeekTransition(benchmark::State& state) {
    HUDStateMachine machine(Duration::milliseconds(2500));
    const Uuid id(Uuid::Bytes{1});
    machine.apply(HUDInput::activate());
    machine.apply(HUDInput::eventPresented(id, std::nullopt));
    const HUDInput input = HUDInput::eventPresented(id, Duration::seconds(4));

    for (auto _ : state) {
        benchmark::DoNotOptimize(machine.apply(input));
    }
}
BENCHMARK(BM_StateMachinePeekTransition);

}  // namespace
}  // namespace nimbrel
