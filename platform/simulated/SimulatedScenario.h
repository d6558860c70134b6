#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/time/Duration.h"

namespace nimbrel {

// One timed change of a scenario: at `at` after the scenario starts, the keys of `set` are applied.
struct SimulatedScenarioStep {
    Duration at;
    nlohmann::json set;

    bool operator==(const SimulatedScenarioStep&) const = default;
};

// A timeline of changes to the simulated system, read from JSON:
//   [{"at": 0, "set": {"installedApplications": ["org.gnome.Music"]}},
//    {"at": 2.5, "set": {"frontmostApplication": "org.gnome.Music"}}]
// "at" is a number of seconds from the start, zero or more. Steps are kept in time order; steps with
// the same time keep their order in the file.
class SimulatedScenario {
public:
    SimulatedScenario() = default;
    explicit SimulatedScenario(std::vector<SimulatedScenarioStep> steps);

    // Throws SimulatedScenarioError when the text is not a valid scenario. Files are read by the
    // platform's SimulatedScenarioFile.
    static SimulatedScenario parse(std::string_view json);

    const std::vector<SimulatedScenarioStep>& steps() const { return steps_; }

private:
    std::vector<SimulatedScenarioStep> steps_;
};

}  // namespace nimbrel
