#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/simulated/SimulatedSystem.h"
#include "platform/workspace/WorkspaceClient.h"

namespace nimbrel {

// The workspace of a run on the simulated system: the applications named by application ID are the
// simulated system's (found, opened, activated and in front there). Links and the default application
// of a content type, which the simulated system has no form of, go on to the desktop's workspace.
// Main thread only; the system outlives the client.
class SimulatedWorkspaceClient final : public WorkspaceClient {
public:
    SimulatedWorkspaceClient(SimulatedSystem& system, std::shared_ptr<WorkspaceClient> desktop)
        : system_(system), desktop_(std::move(desktop)) {}

    bool openURL(const std::string& url) override { return desktop_->openURL(url); }
    bool isApplicationInstalled(const std::string& applicationID) const override;
    // The simulated system's players are its media applications.
    bool isMediaApplication(const std::string& applicationID) const override;
    bool isApplicationRunning(const std::string& applicationID) const override;
    void openApplication(const std::string& applicationID) override;
    void activateApplication(const std::string& applicationID) override;
    bool openDefaultApplication(const std::string& contentType) override {
        return desktop_->openDefaultApplication(contentType);
    }
    std::optional<std::string> frontmostApplication() const override;
    // The simulated system's settings application is one of the known control centres it has installed.
    std::optional<std::string> settingsApplication() const override { return knownSettingsApplication(); }

private:
    SimulatedSystem& system_;
    std::shared_ptr<WorkspaceClient> desktop_;
};

}  // namespace nimbrel
