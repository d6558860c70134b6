#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <QDBusConnection>

#include "core/concurrency/Executor.h"
#include "core/time/TimeSource.h"
#include "platform/AppleScriptEngine.h"
#include "platform/ClientChooser.h"
#include "platform/eds/EDSTaskListClient.h"

namespace nimbrel {

class SimulatedSystem;

// Where the to-do source reads the to-dos, and the name of that backend for the diagnostics report: the
// task lists of the desktop's calendar store ("Evolution Data Server"), or the simulated system's to-do
// application, reached through its scripts on an engine of its own ("simulated").
struct TaskListBackend {
    static constexpr const char* storeName = "Evolution Data Server";
    static constexpr const char* simulatedName = "simulated";

    std::variant<std::shared_ptr<EDSTaskListClient>, std::shared_ptr<AppleScriptEngine>> store;
    std::string name;
};

// The one place the to-dos' backend is chosen: the store when its source registry is on the session bus
// (or `bus`), running or ready to be started by the bus, else the simulated to-do application. A run on
// the simulated system (`simulatedRun`, "--scenario" or "--demo") takes the simulated one without asking.
// A hanging simulated script waits out its time-out on `time`, whose sleeps it starts and cancels on
// `mainExecutor`, which also receives the store's answers. The system and the time source outlive the
// backend. Main thread only.
TaskListBackend chooseTaskListBackend(SimulatedSystem& system, TimeSource& time, std::shared_ptr<Executor> mainExecutor,
                                      bool simulatedRun, std::optional<QDBusConnection> bus = std::nullopt);

// The to-do source's backend: chooseTaskListBackend on the program's continuous clock.
template <>
struct ClientChooser<TaskListBackend> {
    static constexpr std::string_view facility = "to-do application";
    static ClientChoice<TaskListBackend> choose(ClientSet& clients);
};

}  // namespace nimbrel
