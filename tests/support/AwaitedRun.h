#pragma once

#include <optional>

#include "core/concurrency/Task.h"
#include "platform/simulated/ScriptRunError.h"
#include "platform/simulated/ScriptRunner.h"

namespace nimbrel::testing_support {

// Awaits a script run and keeps its result in `into`.
template <typename Value>
Task awaitRun(ScriptRun<Value> run, std::optional<ScriptResult<Value>>* into) {
    *into = co_await run;
}

}  // namespace nimbrel::testing_support
