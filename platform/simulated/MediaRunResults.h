#pragma once

#include <optional>
#include <string>

#include "core/events/MediaContent.h"
#include "core/media/MediaActionResult.h"
#include "core/media/MediaFetchResult.h"
#include "platform/simulated/ScriptRunError.h"

// How a player provider reads what its script runner returned.
namespace nimbrel::MediaRunResults {

// A metadata query: refused consent is automationDenied, any other error or a reply without text
// failed, exactly the not-running token notRunning, any other text the parsed reply.
MediaFetchResult fetchResult(const ScriptTextResult& run, MediaContent::Provider provider);

// A command: exactly the command-performed token is success, exactly the not-running token notRunning,
// refused consent automationDenied, everything else (the unsupported token included) failed.
MediaActionResult actionResult(const ScriptTextResult& run);

// Cover-art bytes: none for an error or an empty reply.
std::optional<std::string> artworkData(const ScriptResult<std::string>& run);

}  // namespace nimbrel::MediaRunResults
