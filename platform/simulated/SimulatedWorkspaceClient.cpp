/*
 * Answers questions about applications from the simulated system's current state, and turns
 * requests to open or activate one into updates of that state. It keeps no copy, so an answer
 * reflects changes made up to the call. The rules of opening and activating belong to the state's
 * applications section.
 */
#include "platform/simulated/SimulatedWorkspaceClient.h"

#include "platform/simulated/PlayerScripts.h"

namespace nimbrel {

bool SimulatedWorkspaceClient::isApplicationInstalled(const std::string& applicationID) const {
    return system_.state().applications.isInstalled(applicationID);
}

bool SimulatedWorkspaceClient::isMediaApplication(const std::string& applicationID) const {
    // Both conditions must hold: a known player that the scenario has not installed is no media
    // application, and neither is an installed application outside these two.
    return isApplicationInstalled(applicationID) &&
           (applicationID == PlayerScripts::applicationID(MediaProviderID::otherPlayers) ||
            applicationID == PlayerScripts::applicationID(MediaProviderID::spotify));
}

bool SimulatedWorkspaceClient::isApplicationRunning(const std::string& applicationID) const {
    return system_.state().applications.isRunning(applicationID);
}

void SimulatedWorkspaceClient::openApplication(const std::string& applicationID) {
    system_.update([&](SimulatedSystemState& state) { state.applications.open(applicationID); });
}

void SimulatedWorkspaceClient::activateApplication(const std::string& applicationID) {
    system_.update([&](SimulatedSystemState& state) { state.applications.activate(applicationID); });
}

std::optional<std::string> SimulatedWorkspaceClient::frontmostApplication() const {
    return system_.state().applications.frontmost;
}

}  // namespace nimbrel
