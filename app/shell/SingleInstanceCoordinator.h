#pragma once

#include <filesystem>
#include <functional>

#include <QString>

#include "app/shell/SingleInstanceVerdict.h"
#include "core/concurrency/Task.h"
#include "core/time/TimeSource.h"

namespace nimbrel::SingleInstanceCoordinator {

// Applies the single-instance rule against the copies listening in `directory` (see
// InstanceProtocol.h), this process excluded, in process-id order. A copy whose build text is missing
// or not a decimal integer counts as build 0. The newest other copy (the first listed among equal
// builds), when it is as new as this one or newer, is activated and this copy must yield; a copy that
// refuses, its end begun, is waited for instead, and the rule goes on among the others. When every
// other copy left is older, each is asked to quit, and this copy proceeds once they and those ending
// have ended. A copy that `leavesOthersAlone` (a demo or scenario asked for) proceeds only where no
// other copy answers, and otherwise stands aside for the first without a word to it. Blocks for a
// moment per copy found, and for the start of a copy to activate that is still starting
// (`RunningCopy::activationPatience` at most).
SingleInstanceVerdict coordinate(const std::filesystem::path& directory, const QString& ownBuildText,
                                 bool leavesOthersAlone = false);

// Checks `condition` at once and then every 50 ms on `clock` until it holds or `timeout` has passed,
// and then calls `then` with whether it held. Cancelling the task ends it without calling `then`.
Task recheckUntil(std::function<bool()> condition, Duration timeout, TimeSource& clock,
                  std::function<void(bool held)> then);

// Re-checks `allTerminated` every 50 ms on `clock` until it holds or `timeout` has passed (then the
// line "other instance did not exit within takeover timeout" is logged), and then calls `then`.
// Cancelling the task ends it without calling `then`.
Task waitForTermination(std::function<bool()> allTerminated, Duration timeout, TimeSource& clock,
                        std::function<void()> then);

}  // namespace nimbrel::SingleInstanceCoordinator
