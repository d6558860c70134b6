#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nimbrel {

// A to-do of the simulated to-do application's Today list.
struct SimulatedToDo {
    std::string title;
    std::string id;
    // Whole seconds from the reading of the list to the due date (negative once passed); none undated.
    std::optional<long long> dueInSeconds{};
    std::string listName{};
    // The tag names as the application writes them, joined by ", ".
    std::string tags{};
    bool completed = false;

    bool operator==(const SimulatedToDo&) const = default;
};

// The simulated to-do application. Whether it is installed or runs is the applications section's business.
struct SimulatedToDoState {
    std::vector<SimulatedToDo> toDos{};
    // Failure injection: every script is refused with error -1743; every script fails with error -1.
    bool automationDenied = false;
    bool fails = false;

    bool operator==(const SimulatedToDoState&) const = default;
};

}  // namespace nimbrel
