#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/todos/ToDoProviding.h"
#include "core/time/WallClock.h"
#include "platform/simulated/ScriptRunner.h"
#include "platform/workspace/WorkspaceClient.h"

namespace nimbrel {

// The to-do application reached through its scripts on a runner of the provider's own. Whether it is
// installed or running is the workspace's answer by its application ID; nothing is sent to an
// application that does not run. The Today script is compiled once under its cache key; a completion is
// compiled at every call, and only for an id that ToDoScripts::isValidID accepts. The reply's due offsets
// count from the wall clock's time when the script is sent. Main thread only; the runner, the workspace and
// the wall clock outlive the calls.
class ScriptedToDoProvider final : public ToDoProviding {
public:
    ScriptedToDoProvider(std::shared_ptr<ScriptExecuting> runner, WorkspaceClient& workspace,
                         const WallClock& wallClock);

    bool isInstalled() const override;
    MediaCall<ToDoFetchResult> fetchToday() override;
    MediaCall<bool> complete(std::string id) override;
    // Opens the application (the simulated system, its only home here, has no handler for its links).
    bool openToday() override;
    std::optional<std::string> applicationID() const override;

private:
    bool isRunning() const;

    std::shared_ptr<ScriptExecuting> runner_;
    WorkspaceClient& workspace_;
    const WallClock& wallClock_;
};

}  // namespace nimbrel
