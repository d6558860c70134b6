#pragma once

#include "platform/WorkspaceClient.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The workspace of this desktop: links open for real through the desktop's URL handlers, and the
// default application of a content type is the desktop's (its MIME associations, through GIO); the
// applications named by bundle identifier are those of the simulated system, since the applications the
// program talks to exist only there.
class DesktopWorkspaceClient final : public WorkspaceClient {
public:
    explicit DesktopWorkspaceClient(SimulatedSystem& system) : system_(system) {}

    bool openURL(const std::string& url) override;
    bool isApplicationInstalled(const std::string& bundleIdentifier) const override;
    bool isApplicationRunning(const std::string& bundleIdentifier) const override;
    void openApplication(const std::string& bundleIdentifier) override;
    bool activateApplication(const std::string& bundleIdentifier) override;
    bool openDefaultApplication(const std::string& contentType) override;
    std::optional<std::string> frontmostApplication() const override;

private:
    SimulatedSystem& system_;
};

}  // namespace nimbrel
