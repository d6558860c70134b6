#pragma once

#include <memory>
#include <string_view>

#include "core/concurrency/Executor.h"
#include "core/time/TimeSource.h"
#include "platform/simulated/ScriptEngine.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The script engine of the simulated system. It compiles exactly the program's own scripts (any other
// text fails to compile) and answers them from the players section, in the reply format the players'
// scripts produce, and the to-do application's from the toDoApplication section (its Today list's open to-dos; a
// completion marks the to-do done, error -1728 for an id it does not know; refused automation and
// failing scripts as injected there): the running-application guard reads the applications section; a command changes
// the player. Failure injection comes from the player's state: refused automation (error -1743), a
// player that hangs (the script waits its time-out on `time`, then fails with error -1712), and a
// player that quits just before the script runs. Playing without a current track fails the way a
// failed track read does (error -1728). A hanging script blocks the calling thread until `time` passes
// its time-out or the script is asked to stop. The time-out's sleep belongs to the time source's own
// thread: it is started and cancelled through `timeExecutor` (the main executor in the program), so the
// calling thread touches neither the time source nor its sleepers. The system and the time source must
// outlive every compiled script.
class SimulatedScriptEngine final : public ScriptEngine {
public:
    SimulatedScriptEngine(SimulatedSystem& system, TimeSource& time, std::shared_ptr<Executor> timeExecutor);

    std::unique_ptr<CompiledScript> compile(std::string_view text) override;

    // The error numbers the simulated players report.
    static constexpr std::int64_t timedOutNumber = -1712;
    static constexpr std::int64_t noSuchObjectNumber = -1728;
    static constexpr std::int64_t notRunningNumber = -600;

private:
    SimulatedSystem& system_;
    TimeSource& time_;
    std::shared_ptr<Executor> timeExecutor_;
};

}  // namespace nimbrel
