/*
 * Answers update checks from a manifest held in memory, always through the executor and not from
 * within fetch itself.
 */
#include "platform/simulated/SimulatedReleaseService.h"

namespace nimbrel {

std::string SimulatedReleaseService::demoManifest() {
    return R"({"version":"1.1.0","build":"2","url":"https://downloads.nimbrel.app/nimbrel-1.1.0.tar.gz",)"
           R"("releaseNotes":"A steadier island, and the release check you are looking at."})";
}

SimulatedReleaseService::SimulatedReleaseService(std::shared_ptr<Executor> main, std::string manifest)
    : main_(std::move(main)), manifest_(std::move(manifest)) {}

void SimulatedReleaseService::fetch(const std::stop_token& token, Completion completion) {
    // The work holds its own copies and does not use this object. The token is tested when the
    // work runs, so a stop requested after fetch returned still counts.
    main_->post([token, manifest = manifest_, completion = std::move(completion)] {
        if (token.stop_requested()) {
            completion(UpdateCheckFailure::unreachable);
        } else {
            completion(manifest);
        }
    });
}

}  // namespace nimbrel
