// The road of a volume change: the simulated system's audio section changes, the simulated output
// client reports it on the main executor, the volume source builds its peek, the source coordinator's
// pump submits it and the router presents it on its output stream.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/sources/SourceCoordinator.h"
#include "app/sources/SystemStatusHub.h"
#include "app/sources/VolumeSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/EventRouter.h"
#include "core/settings/SourceSettings.h"
#include "core/time/ManualTimeSource.h"
#include "platform/simulated/SimulatedAudioOutputClient.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {
namespace {

// Counts what the router presents.
Task countPresented(std::shared_ptr<EventRouter::OutputStream> outputs, std::shared_ptr<long> presented) {
    while (auto output = co_await outputs->next()) {
        if (output->kind() == RouterOutput::Kind::present) {
            ++*presented;
        }
    }
}

void BM_VolumeChangeToPresentedEvent(benchmark::State& state) {
    const auto main = std::make_shared<ManualExecutor>();
    ManualTimeSource clock;
    SimulatedSystem system;
    const auto router = std::make_shared<EventRouter>(clock, *main, PresentationPolicy::defaultPolicy());
    const auto presented = std::make_shared<long>(0);
    TaskHandle reader = spawn(countPresented(router->outputs(), presented));
    // The island shows its compact form, so the router presents at once.
    router->noteMode(HUDMode::compact());
    const auto coordinator = SourceCoordinator::create(SerialEventRouter(router, *main), *main);
    const auto source = VolumeSource::create(clock, std::make_shared<SystemStatusHub>(),
                                             std::make_shared<SimulatedAudioOutputClient>(system, main), false, *main);
    coordinator->registerSource(source, true);
    coordinator->publishDesiredState(SourceSettings{});
    coordinator->reconciliation();
    main->runUntilIdle();

    double volume = 0.25;
    for (auto _ : state) {
        volume = volume == 0.25 ? 0.75 : 0.25;
        system.update([volume](SimulatedSystemState& changed) { changed.audio.volume = volume; });
        main->runUntilIdle();
        // The peek ends at once, so the next change is presented afresh rather than coalesced into it.
        state.PauseTiming();
        router->completePresentation(router->activeEvent()->id());
        main->runUntilIdle();
        state.ResumeTiming();
    }
    if (*presented != static_cast<long>(state.iterations())) {
        state.SkipWithError(
            ("presented " + std::to_string(*presented) + " of " + std::to_string(state.iterations())).c_str());
    }
    coordinator->requestStopAll();
    reader.cancel();
    main->runUntilIdle();
}
BENCHMARK(BM_VolumeChangeToPresentedEvent);

}  // namespace
}  // namespace nimbrel
