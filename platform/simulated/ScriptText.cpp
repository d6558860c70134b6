/*
 * Composes script text by plain concatenation: the time-out block around a script, and the guard
 * line that answers in its place when the target application is not running.
 */
#include "platform/simulated/ScriptText.h"

#include <algorithm>

#include "platform/simulated/MediaReplyTokens.h"

namespace nimbrel {

namespace {

// Explicit ASCII ranges do not depend on the locale, and they leave out quotes, backslashes and
// line breaks, which could end the quoted identifier early.
bool isGuardableCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

// Escapes nothing, so the text must not contain a double quote or a backslash.
std::string quoted(std::string_view text) {
    std::string result = "\"";
    result += text;
    result += '"';
    return result;
}

}  // namespace

std::string_view replyText(MissingApplicationReply reply) {
    switch (reply) {
    case MissingApplicationReply::notRunningToken:
        return MediaReplyTokens::notRunning;
    case MissingApplicationReply::empty:
        return {};
    }
    return {};
}

std::string timeBounded(std::string_view script) {
    std::string text = "with timeout of 3 seconds\n";
    text += script;
    text += "\nend timeout";
    return text;
}

bool isGuardableApplicationID(std::string_view applicationID) {
    return !applicationID.empty() && std::ranges::all_of(applicationID, isGuardableCharacter);
}

std::string guardingRunningApplication(std::string_view script, std::string_view applicationID,
                                       MissingApplicationReply missingReply) {
    const std::string answer = "return " + quoted(replyText(missingReply));
    if (!isGuardableApplicationID(applicationID)) {
        return answer;
    }
    // The guard is a one-line "if" that returns at once, so the script on the following lines runs
    // only when the application is running.
    std::string text = "if application id " + quoted(applicationID) + " is not running then " + answer;
    text += '\n';
    text += script;
    return text;
}

}  // namespace nimbrel
