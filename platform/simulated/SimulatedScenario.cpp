/*
 * Turns scenario text into a checked, time-ordered list of steps. Parsing validates each step
 * completely, including its keys, before a scenario exists, so a mistake shows up at loading and
 * not halfway through playing.
 */
#include "platform/simulated/SimulatedScenario.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/json/UntrustedJSON.h"
#include "platform/simulated/SimulatedScenarioError.h"
#include "platform/simulated/SimulatedStateKeys.h"

namespace nimbrel {

namespace {

SimulatedScenarioStep readStep(const nlohmann::json& step) {
    if (!step.is_object()) {
        throw SimulatedScenarioError("is not an object");
    }
    for (const auto& [key, value] : step.items()) {
        if (key != "at" && key != "set") {
            throw SimulatedScenarioError("unknown key \"" + key + "\"");
        }
    }
    const auto at = step.find("at");
    // The order matters: the value is read as a number only once it is known to exist and to be
    // one.
    if (at == step.end() || !at->is_number() || at->get<double>() < 0) {
        throw SimulatedScenarioError("\"at\" must be a number of seconds, zero or more");
    }
    const auto offset = Duration::fromSeconds(at->get<double>());
    if (!offset) {
        throw SimulatedScenarioError("\"at\" is out of range");
    }
    const auto set = step.find("set");
    if (set == step.end()) {
        throw SimulatedScenarioError("has no \"set\"");
    }
    // Applying the keys to a throwaway state is the check: a bad key or value throws here, and the
    // result is dropped.
    SimulatedSystemState scratch;
    SimulatedStateKeys::apply(*set, scratch);
    return {*offset, *set};
}

}  // namespace

SimulatedScenario::SimulatedScenario(std::vector<SimulatedScenarioStep> steps) : steps_(std::move(steps)) {
    // Stable, so that of two steps at the same time the later in the file is applied last and
    // wins. The player relies on the last step having the greatest time.
    std::ranges::stable_sort(steps_, {}, &SimulatedScenarioStep::at);
}

SimulatedScenario SimulatedScenario::parse(std::string_view json) {
    const auto parsed = parseUntrustedJSON(json);
    if (!parsed) {
        throw SimulatedScenarioError("scenario is not valid JSON nested at most " +
                                     std::to_string(maximumUntrustedJSONNesting) + " levels deep");
    }
    const nlohmann::json& document = *parsed;
    if (!document.is_array()) {
        throw SimulatedScenarioError("scenario must be an array of steps");
    }
    std::vector<SimulatedScenarioStep> steps;
    for (std::size_t index = 0; index < document.size(); ++index) {
        try {
            steps.push_back(readStep(document[index]));
        } catch (const SimulatedScenarioError& error) {
            // Adds the step's place, counted from 1: a first step without \"set\" reads: step 1:
            // has no \"set\".
            throw SimulatedScenarioError("step " + std::to_string(index + 1) + ": " + error.what());
        }
    }
    return SimulatedScenario(std::move(steps));
}

}  // namespace nimbrel
