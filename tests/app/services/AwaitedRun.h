#pragma once

#include <optional>

#include "app/services/AppleScriptRunner.h"
#include "core/concurrency/Task.h"
#include "core/media/AppleScriptRunError.h"

namespace nimbrel::testing_support {

// Awaits a script run and keeps its result in `into`.
template <typename Value>
Task awaitRun(AppleScriptRun<Value> run, std::optional<AppleScriptResult<Value>>* into) {
    *into = co_await run;
}

}  // namespace nimbrel::testing_support
