#pragma once

#include <memory>
#include <string>

#include "core/concurrency/Executor.h"
#include "platform/updates/ReleaseManifestClient.h"

namespace nimbrel {

// The simulated system's release service: it answers each fetch, on the next turn of the main executor,
// with its manifest, which offers the release the simulated update framework finds. Nothing leaves the
// machine.
class SimulatedReleaseService final : public ReleaseManifestClient {
public:
    static std::string demoManifest();

    explicit SimulatedReleaseService(std::shared_ptr<Executor> main, std::string manifest = demoManifest());
    void fetch(const std::stop_token& token, Completion completion) override;

private:
    std::shared_ptr<Executor> main_;
    std::string manifest_;
};

}  // namespace nimbrel
