#pragma once

#include <vector>

#include "platform/updates/ReleaseManifestClient.h"

namespace nimbrel {

// A release service the test answers by hand: it keeps each fetch's completion and token.
class HandAnsweredReleaseService final : public ReleaseManifestClient {
public:
    void fetch(const std::stop_token& token, Completion completion) override;
    // Answers the oldest fetch not yet answered.
    void answer(const ManifestDownloadResult& result);

    std::vector<Completion> pending;
    std::vector<std::stop_token> tokens;
};

}  // namespace nimbrel
