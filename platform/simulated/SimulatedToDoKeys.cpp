/*
 * Reads the scenario value for the to-do application into its state: the list of to-dos and two
 * settings beside it. Members are checked against a fixed set of names before they are read, and
 * each to-do is built separately and then appended.
 */
#include "platform/simulated/SimulatedToDoKeys.h"

#include <cstdint>
#include <limits>
#include <string>

#include "platform/simulated/SimulatedMemberReader.h"

namespace nimbrel::SimulatedToDoKeys {

namespace {

constexpr const char* toDoKey = "thingsApplication";
// A century either way: far beyond any list, and exact in a double.
constexpr std::int64_t farthestDueSeconds = 3'155'760'000;

SimulatedToDo simulatedToDo(const nlohmann::json& value) {
    const SimulatedMemberReader reader(value, std::string(toDoKey) + ".toDos[]");
    reader.requireOnly({"title", "id", "due", "list", "tags", "completed"});
    SimulatedToDo toDo;
    reader.read("title", toDo.title);
    reader.read("id", toDo.id);
    if (const auto* due = reader.find("due")) {
        // The type is tested first because get() throws the JSON library's own error for a string.
        // 3600 is accepted, 3600.0 is not, and both limits are themselves allowed.
        if (!due->is_number_integer() || due->get<std::int64_t>() < -farthestDueSeconds ||
            due->get<std::int64_t>() > farthestDueSeconds) {
            reader.fail("due", "a whole number of seconds within a century");
        }
        toDo.dueInSeconds = due->get<std::int64_t>();
    }
    reader.read("list", toDo.listName);
    reader.read("tags", toDo.tags);
    reader.read("completed", toDo.completed);
    return toDo;
}

}  // namespace

void apply(const nlohmann::json& value, SimulatedToDoState& toDoApplication) {
    const SimulatedMemberReader reader(value, toDoKey);
    reader.requireOnly({"toDos", "automationDenied", "fails"});
    if (const auto* toDos = reader.find("toDos")) {
        if (!toDos->is_array()) {
            reader.fail("toDos", "an array of to-dos");
        }
        // A given array replaces the whole list, and an empty one clears it; without the member
        // the list stays. If the third item is bad, the first two are already stored, so callers
        // need a state they can discard.
        toDoApplication.toDos.clear();
        for (const auto& item : *toDos) {
            toDoApplication.toDos.push_back(simulatedToDo(item));
        }
    }
    reader.read("automationDenied", toDoApplication.automationDenied);
    reader.read("fails", toDoApplication.fails);
}

}  // namespace nimbrel::SimulatedToDoKeys
