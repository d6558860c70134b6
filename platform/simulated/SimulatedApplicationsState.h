#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nimbrel {

// The applications of the simulated system, each known by its application ID.
struct SimulatedApplicationsState {
    // Applications that can be opened, in the order they were installed.
    std::vector<std::string> installed;
    // Running applications, in the order they were launched.
    std::vector<std::string> running;
    // The application that has the keyboard focus; always one of `running` when present.
    std::optional<std::string> frontmost;

    bool isInstalled(const std::string& applicationID) const;
    bool isRunning(const std::string& applicationID) const;

    // Starts the application if it is not running and brings it to the front. False, and nothing
    // changes, when it is not installed.
    bool open(const std::string& applicationID);
    // Brings a running application to the front. False, and nothing changes, when it is not running.
    bool activate(const std::string& applicationID);
    // Ends a running application; the front becomes empty when it was frontmost.
    void terminate(const std::string& applicationID);

    bool operator==(const SimulatedApplicationsState&) const = default;
};

}  // namespace nimbrel
