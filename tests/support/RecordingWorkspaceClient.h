#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/workspace/WorkspaceClient.h"

namespace nimbrel::testing_support {

// A workspace for tests: it records every request in order and changes nothing outside itself.
// Installed and running applications are whatever the test puts in the public fields; opening an
// installed application makes it running and frontmost, as on the desktop.
class RecordingWorkspaceClient final : public WorkspaceClient {
public:
    struct Request {
        enum class Kind { openURL, openApplication, activateApplication, openDefaultApplication };
        Kind kind;
        std::string target;
        bool operator==(const Request&) const = default;
    };

    std::set<std::string> installed;
    // The installed applications whose entries file them as media players.
    std::set<std::string> mediaApplications;
    std::set<std::string> running;
    std::optional<std::string> frontmost;
    // The content types the desktop has a default application for.
    std::set<std::string> defaultApplications;
    // What openURL answers for an absolute URL.
    bool urlHandlerAvailable = true;
    std::vector<Request> requests;
    // How many times the settings application was looked for.
    mutable int settingsApplicationLookups = 0;

    bool openURL(const std::string& url) override;
    bool isApplicationInstalled(const std::string& applicationID) const override;
    bool isMediaApplication(const std::string& applicationID) const override {
        return installed.contains(applicationID) && mediaApplications.contains(applicationID);
    }
    bool isApplicationRunning(const std::string& applicationID) const override {
        return running.contains(applicationID);
    }
    void openApplication(const std::string& applicationID) override;
    void activateApplication(const std::string& applicationID) override;
    // Answers whether `defaultApplications` holds the content type.
    bool openDefaultApplication(const std::string& contentType) override;
    std::optional<std::string> frontmostApplication() const override { return frontmost; }
    std::optional<std::string> settingsApplication() const override {
        ++settingsApplicationLookups;
        return knownSettingsApplication();
    }
};

}  // namespace nimbrel::testing_support
