#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <variant>

#include "core/updates/UpdateCheckState.h"

namespace nimbrel {

// The manifest's body, or why there is none.
using ManifestDownloadResult = std::variant<std::string, UpdateCheckFailure>;

// Asks the release service for its manifest. Obtained from the client set.
class ReleaseManifestClient {
public:
    using Completion = std::function<void(ManifestDownloadResult)>;

    virtual ~ReleaseManifestClient() = default;

    // Fetches the manifest's body and calls `completion` once, on the main thread. A stop request on the
    // token (made on the main thread) abandons the fetch.
    virtual void fetch(const std::stop_token& token, Completion completion) = 0;

protected:
    ReleaseManifestClient() = default;
};

}  // namespace nimbrel
