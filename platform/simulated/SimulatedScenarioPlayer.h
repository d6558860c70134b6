#pragma once

#include "core/concurrency/Task.h"
#include "core/time/TimeSource.h"
#include "platform/simulated/SimulatedScenario.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// Plays a scenario into the simulated system: each step's keys are applied when the time source
// reaches the play start plus the step's time. The steps run in a task that sleeps on the time source,
// so they are applied on whichever thread the source wakes its sleepers (the main thread in the
// application; the thread that advances a ManualTimeSource in tests). The system and the time source
// must outlive the player.
class SimulatedScenarioPlayer {
public:
    SimulatedScenarioPlayer(SimulatedSystem& system, TimeSource& time) : system_(system), time_(time) {}

    // Starts the scenario, stopping one that is playing. Steps due at once are applied before this
    // returns. With `repeat`, the scenario starts over whenever its last step has been applied, as long
    // as that step lies after the start (a timeline of zero length plays once).
    void play(SimulatedScenario scenario, bool repeat = false);
    // Stops playing; steps not yet applied are dropped.
    void stop() { task_.cancel(); }

private:
    SimulatedSystem& system_;
    TimeSource& time_;
    TaskHandle task_;
};

}  // namespace nimbrel
