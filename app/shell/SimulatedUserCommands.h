#pragma once

#include <cstdint>
#include <memory>

#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

class AppEnvironment;

// Carries out what the simulated user asks of the program (see SimulatedUserState): each new test-event
// request sends the test event, each new countdown is started through the dispatcher's timer action, each
// new settings edit is applied to the settings by the edit rule.
// Requests made before it was created are not carried out. Runs on the thread that changes the
// simulated system (the main thread in the program); the environment is held weakly.
class SimulatedUserCommands {
public:
    SimulatedUserCommands(SimulatedSystem& system, std::weak_ptr<AppEnvironment> environment);

private:
    void handle(const SimulatedUserState& user);

    SimulatedSystem& system_;
    std::weak_ptr<AppEnvironment> environment_;
    SimulatedUserState handled_;
    Subscription subscription_;
};

}  // namespace nimbrel
