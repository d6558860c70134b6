/*
 * Translates the outcome of a script run into media results. Both text readers look for an error
 * first, where only refused consent has a result of its own, and then compare the text with the
 * reply tokens. Metadata text that is not the not-running token goes on to MediaReplyParser.
 */
#include "platform/simulated/MediaRunResults.h"

#include "platform/simulated/MediaReplyParser.h"
#include "platform/simulated/MediaReplyTokens.h"

namespace nimbrel::MediaRunResults {

namespace {

bool isAutomationDenied(const ScriptRunError& error) {
    return error.kind() == ScriptRunError::Case::automationDenied;
}

}  // namespace

MediaFetchResult fetchResult(const ScriptTextResult& run, MediaContent::Provider provider) {
    if (const auto* error = std::get_if<ScriptRunError>(&run)) {
        return isAutomationDenied(*error) ? MediaFetchResult::automationDenied() : MediaFetchResult::failed();
    }
    const auto& text = std::get<std::optional<std::string>>(run);
    if (!text) {
        return MediaFetchResult::failed();
    }
    // Has to come before the parser, which would see a record of one field and report failed.
    if (*text == MediaReplyTokens::notRunning) {
        return MediaFetchResult::notRunning();
    }
    return MediaReplyParser::fetchResult(*text, provider);
}

MediaActionResult actionResult(const ScriptTextResult& run) {
    if (const auto* error = std::get_if<ScriptRunError>(&run)) {
        return isAutomationDenied(*error) ? MediaActionResult::automationDenied : MediaActionResult::failed;
    }
    const auto& text = std::get<std::optional<std::string>>(run);
    // An absent text equals no token, so it needs no check of its own and ends as failed.
    if (text == MediaReplyTokens::commandPerformed) {
        return MediaActionResult::success;
    }
    if (text == MediaReplyTokens::notRunning) {
        return MediaActionResult::notRunning;
    }
    return MediaActionResult::failed;
}

std::optional<std::string> artworkData(const ScriptResult<std::string>& run) {
    const auto* bytes = std::get_if<std::string>(&run);
    if (!bytes || bytes->empty()) {
        return std::nullopt;
    }
    return *bytes;
}

}  // namespace nimbrel::MediaRunResults
