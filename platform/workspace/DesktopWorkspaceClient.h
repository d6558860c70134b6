#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QDBusConnection>
#include <QObject>

#include "platform/dbus/DBusNameOwnerWatch.h"
#include "platform/gio/GioLibraries.h"
#include "platform/workspace/WorkspaceClient.h"
#include "platform/workspace/WorkspaceEventsClient.h"

namespace nimbrel {

// The workspace of this desktop. Links open through the desktop's URL handlers. An application is the
// desktop's entry "<identifier>.desktop" in the XDG data folders, found and launched through GIO; it
// runs while it owns its identifier on the session bus, as the desktop's D-Bus activatable applications
// do, and launching a running one brings it forward. The bus is never waited for: an application asked
// after, or activated, is followed by its name's owner from then on (at most
// `maximumFollowedApplications` of them) and counts as not running until the bus has answered; an
// activation brings the application forward once the bus has answered that it runs (past the most
// followed, the bus is asked for that activation alone). The default application of a content type is the
// desktop's (its MIME associations). The application in front is the one the workspace's events name.
// The settings application is looked for among the entries GIO lists (at most `maximumListedEntries`).
// Without GIO no application is installed and none launches. Main thread only.
class DesktopWorkspaceClient final : public WorkspaceClient {
public:
    // `sessionBus` is the bus where running applications are asked after, once it is settled;
    // `events` names the application in front; applications are found and launched through `gio`,
    // opened when first asked for.
    DesktopWorkspaceClient(std::shared_ptr<DesktopBus> sessionBus, std::shared_ptr<WorkspaceEventsClient> events,
                           const GioLibraries& gio = GioLibraries::installed());

    static constexpr std::size_t maximumListedEntries = 8192;
    // Far more than the program asks after.
    static constexpr std::size_t maximumFollowedApplications = 32;

    bool openURL(const std::string& url) override;
    bool isApplicationInstalled(const std::string& applicationID) const override;
    // Filed under the AudioVideo, Audio or Video category, or opening an audio or video type (its
    // MimeType): what a player's entry declares, and an editor's, a terminal's or a browser's does not.
    bool isMediaApplication(const std::string& applicationID) const override;
    bool isApplicationRunning(const std::string& applicationID) const override;
    void openApplication(const std::string& applicationID) override;
    void activateApplication(const std::string& applicationID) override;
    bool openDefaultApplication(const std::string& contentType) override;
    std::optional<std::string> frontmostApplication() const override;
    std::optional<std::string> settingsApplication() const override;

private:
    std::shared_ptr<DesktopBus> sessionBus_;
    std::shared_ptr<WorkspaceEventsClient> events_;
    const GioLibraries& gio_;
    // The watch of the application's name: the one it is followed by, or, past the most followed, none.
    DBusNameOwnerWatch* follow(const std::string& identifier) const;

    // The applications asked after or activated, by identifier, each with the watch of its name.
    mutable std::map<std::string, std::unique_ptr<DBusNameOwnerWatch>> followed_;
    // The watches of activations past the most followed, each let go once the bus has answered; they go
    // with the client.
    std::unique_ptr<QObject> activations_ = std::make_unique<QObject>();
};

}  // namespace nimbrel
