#include "platform/simulated/SimulatedWorkspaceClient.h"

namespace nimbrel {

bool SimulatedWorkspaceClient::isApplicationInstalled(const std::string& bundleIdentifier) const {
    return system_.state().applications.isInstalled(bundleIdentifier);
}

bool SimulatedWorkspaceClient::isApplicationRunning(const std::string& bundleIdentifier) const {
    return system_.state().applications.isRunning(bundleIdentifier);
}

void SimulatedWorkspaceClient::openApplication(const std::string& bundleIdentifier) {
    system_.update([&](SimulatedSystemState& state) { state.applications.open(bundleIdentifier); });
}

void SimulatedWorkspaceClient::activateApplication(const std::string& bundleIdentifier) {
    system_.update([&](SimulatedSystemState& state) { state.applications.activate(bundleIdentifier); });
}

std::optional<std::string> SimulatedWorkspaceClient::frontmostApplication() const {
    return system_.state().applications.frontmost;
}

}  // namespace nimbrel
