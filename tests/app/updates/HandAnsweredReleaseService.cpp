/*
 * Keeps each fetch waiting until the test answers it, so nothing completes by itself.
 */
#include "tests/app/updates/HandAnsweredReleaseService.h"

#include <gtest/gtest.h>

namespace nimbrel {

void HandAnsweredReleaseService::fetch(const std::stop_token& token, Completion completion) {
    tokens.push_back(token);
    pending.push_back(std::move(completion));
}

void HandAnsweredReleaseService::answer(const ManifestDownloadResult& result) {
    ASSERT_FALSE(pending.empty());
    // Taken off the list first, as the completion may fetch again.
    Completion completion = std::move(pending.front());
    pending.erase(pending.begin());
    completion(result);
}

}  // namespace nimbrel
