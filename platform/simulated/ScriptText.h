#pragma once

#include <string>
#include <string_view>

namespace nimbrel {

// What the running-application guard makes a script answer when its target is not running.
enum class MissingApplicationReply {
    // "nimbrel.player.not-running"
    notRunningToken,
    // the empty text
    empty,
};

std::string_view replyText(MissingApplicationReply reply);

// The text that is compiled for `script`: the script inside a 3-second time-out block.
std::string timeBounded(std::string_view script);

// Whether `applicationID` may stand between the double quotes of a guard line: not empty, and only
// ASCII letters, digits, ".", "-" and "_".
bool isGuardableApplicationID(std::string_view applicationID);

// `script` behind a first line that answers `missingReply` when the application is not running. An
// identifier that is not guardable drops the script: the text only answers `missingReply`, so nothing
// of the identifier reaches the engine.
std::string guardingRunningApplication(std::string_view script, std::string_view applicationID,
                                       MissingApplicationReply missingReply);

}  // namespace nimbrel
