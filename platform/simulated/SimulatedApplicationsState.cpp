/*
 * Keeps the lists of installed and running applications and the one in front; open, activate and
 * terminate change them so that the front application is a running one.
 */
#include "platform/simulated/SimulatedApplicationsState.h"

#include <algorithm>

namespace nimbrel {

bool SimulatedApplicationsState::isInstalled(const std::string& applicationID) const {
    return std::ranges::find(installed, applicationID) != installed.end();
}

bool SimulatedApplicationsState::isRunning(const std::string& applicationID) const {
    return std::ranges::find(running, applicationID) != running.end();
}

bool SimulatedApplicationsState::open(const std::string& applicationID) {
    if (!isInstalled(applicationID)) {
        return false;
    }
    // An application already running keeps its place in launch order and is not listed twice.
    if (!isRunning(applicationID)) {
        running.push_back(applicationID);
    }
    frontmost = applicationID;
    return true;
}

bool SimulatedApplicationsState::activate(const std::string& applicationID) {
    if (!isRunning(applicationID)) {
        return false;
    }
    frontmost = applicationID;
    return true;
}

void SimulatedApplicationsState::terminate(const std::string& applicationID) {
    std::erase(running, applicationID);
    // Without this the front would name an application that has ended; no other application takes
    // its place.
    if (frontmost == applicationID) {
        frontmost.reset();
    }
}

}  // namespace nimbrel
