// Arbitrary bytes as a scenario file: parsing either refuses them with a SimulatedScenarioError or
// gives steps in time order that play, one after another, on a scratch simulated state. Aborts when the
// steps are out of order, when playing leaves a frontmost application that is not running, or when a
// settings edit that the keys took cannot be read back within the edit nesting bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/json/UntrustedJSON.h"
#include "platform/simulated/SimulatedScenario.h"
#include "platform/simulated/SimulatedScenarioError.h"
#include "platform/simulated/SimulatedStateKeys.h"

namespace {

using nimbrel::SimulatedScenario;
using nimbrel::SimulatedSystemState;
using nimbrel::SimulatedUserState;

void play(const SimulatedScenario& scenario) {
    SimulatedSystemState state;
    const auto& steps = scenario.steps();
    for (std::size_t index = 0; index < steps.size(); ++index) {
        if (index > 0 && steps[index].at < steps[index - 1].at) {
            std::abort();
        }
        nimbrel::SimulatedStateKeys::apply(steps[index].set, state);
        const auto& applications = state.applications;
        if (applications.frontmost && !applications.isRunning(*applications.frontmost)) {
            std::abort();
        }
    }
    if (state.user.settingsEditRequests > 0 &&
        !nimbrel::parseUntrustedJSON(state.user.settingsEdit, SimulatedUserState::maximumSettingsEditNesting)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        play(SimulatedScenario::parse(bytes));
    } catch (const nimbrel::SimulatedScenarioError&) {
    }
    return 0;
}
