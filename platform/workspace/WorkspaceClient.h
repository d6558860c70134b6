#pragma once

#include <array>
#include <optional>
#include <string>

namespace nimbrel {

// The system's workspace as the program uses it: opening links, finding, opening and activating other
// applications by application ID, opening the desktop's application for a kind of content, and asking
// which application is in front. Nothing here goes
// through a shell. Use on the main thread.
class WorkspaceClient {
public:
    virtual ~WorkspaceClient() = default;

    // Hands an absolute URL to the user's default handler. False when the text is not an absolute URL
    // or no handler took it.
    virtual bool openURL(const std::string& url) = 0;
    virtual bool isApplicationInstalled(const std::string& applicationID) const = 0;
    // Whether the application is installed and its own entry files it as one that plays sound or video.
    virtual bool isMediaApplication(const std::string& applicationID) const = 0;
    // Whether the application runs, as far as the workspace knows without waiting.
    virtual bool isApplicationRunning(const std::string& applicationID) const = 0;
    // Launches the application, or brings it forward when it runs. Does nothing when it is not
    // installed; whether the launch succeeds is not reported.
    virtual void openApplication(const std::string& applicationID) = 0;
    // Brings a running application to the front; nothing when it does not run. The workspace may learn
    // whether it runs without waiting, and bring it forward a moment later.
    virtual void activateApplication(const std::string& applicationID) = 0;
    // Launches the desktop's default application for a content type (a MIME type such as
    // "text/calendar") with nothing to open. False when the desktop has none or its launch failed.
    virtual bool openDefaultApplication(const std::string& contentType) = 0;
    virtual std::optional<std::string> frontmostApplication() const = 0;
    // The desktop's own settings application, by identifier: the first of `settingsApplications` that
    // is installed, else (where the workspace lists entries) the first entry filed under both "Settings"
    // and "DesktopSettings"; none when this desktop has no settings application.
    virtual std::optional<std::string> settingsApplication() const = 0;

    // The desktops' control centres, in the order they are looked for.
    static constexpr std::array<const char*, 8> settingsApplications{
        "org.gnome.Settings",    "gnome-control-center", "systemsettings",      "org.kde.systemsettings",
        "xfce-settings-manager", "cinnamon-settings",    "mate-control-center", "lxqt-config"};
    // The first of `settingsApplications` the workspace has installed. Defined here, for the Qt-free
    // simulated workspace too.
    std::optional<std::string> knownSettingsApplication() const {
        for (const char* application : settingsApplications) {
            if (isApplicationInstalled(application)) return application;
        }
        return std::nullopt;
    }

    // Whether the text is a well-formed absolute URL, the only kind openURL hands on.
    static bool isAbsoluteURL(const std::string& url);
};

}  // namespace nimbrel
