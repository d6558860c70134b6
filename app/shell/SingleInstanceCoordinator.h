#pragma once

#include <filesystem>

#include <QString>

#include "app/shell/SingleInstanceVerdict.h"

namespace nimbrel::SingleInstanceCoordinator {

// Applies the single-instance rule against the copies listening in `directory` (see InstanceProtocol.h),
// this process excluded, in process-id order, and asks them nothing but their builds. A copy whose build
// text is not a decimal integer counts as build 0; one that takes no connection or does not answer at all
// (`RunningCopy::buildPatience`) makes the verdict `unanswered`, and one that goes while it is asked
// (`RunningCopy::Answer::Kind::gone`) makes it `gone`. The newest other copy (the first listed
// among equal builds), when it is as new as this one or newer, is the one to yield to; when every other
// copy is older, this copy proceeds once they have ended. A copy that `leavesOthersAlone` (a demo or
// scenario asked for) proceeds only where no other copy answers, and otherwise stands aside for the
// first. Blocks for a moment per copy found, and for `RunningCopy::buildPatience` at most for one that
// does not answer.
SingleInstanceVerdict check(const std::filesystem::path& directory, const QString& ownBuildText,
                            bool leavesOthersAlone = false);

}  // namespace nimbrel::SingleInstanceCoordinator
