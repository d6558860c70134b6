#include "platform/simulated/SimulatedApplicationsState.h"

#include <algorithm>

namespace nimbrel {

bool SimulatedApplicationsState::isInstalled(const std::string& bundleIdentifier) const {
    return std::ranges::find(installed, bundleIdentifier) != installed.end();
}

bool SimulatedApplicationsState::isRunning(const std::string& bundleIdentifier) const {
    return std::ranges::find(running, bundleIdentifier) != running.end();
}

bool SimulatedApplicationsState::open(const std::string& bundleIdentifier) {
    if (!isInstalled(bundleIdentifier)) {
        return false;
    }
    if (!isRunning(bundleIdentifier)) {
        running.push_back(bundleIdentifier);
    }
    frontmost = bundleIdentifier;
    return true;
}

bool SimulatedApplicationsState::activate(const std::string& bundleIdentifier) {
    if (!isRunning(bundleIdentifier)) {
        return false;
    }
    frontmost = bundleIdentifier;
    return true;
}

void SimulatedApplicationsState::terminate(const std::string& bundleIdentifier) {
    std::erase(running, bundleIdentifier);
    if (frontmost == bundleIdentifier) {
        frontmost.reset();
    }
}

}  // namespace nimbrel
