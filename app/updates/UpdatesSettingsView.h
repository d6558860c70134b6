#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QUrl>
#include <QWidget>

#include "app/updates/UpdatesPageLayout.h"
#include "core/concurrency/Subscription.h"

class QVBoxLayout;

namespace nimbrel {

class AppUpdateInstaller;
class UpdateChecker;

// What the Updates page reads and runs: the live checker and installer (which outlive the page), the
// installed version, the running system, the user-initiated update check and the link opener.
struct UpdatesPageSources {
    const UpdateChecker& checker;
    const AppUpdateInstaller& installer;
    std::string installedVersion;
    std::string installedBuild;
    // Absent on a Linux desktop.
    std::optional<OperatingSystemVersion> system;
    std::function<void()> check;
    // Hands a link to the browser; true when the system accepted it.
    std::function<bool(const QUrl&)> openLink;
};

// The pane of the settings window's Updates tab: the installer's state as its headline, the release the
// daily check found with its notes and download link, and the installed version. It follows the checker
// and the installer while it is shown and edits no settings. Its one state is the outcome of its last
// link hand-off, cleared when the checker's state, the displayed release or the installer's state change.
class UpdatesSettingsView final : public QWidget {
public:
    explicit UpdatesSettingsView(UpdatesPageSources sources, QWidget* parent = nullptr);

    // What the page shows now, section by section.
    const std::vector<UpdatesPageSection>& sections() const { return sections_; }
    // Presses the first button of `kind` shown, as the user would.
    void press(UpdatesPageRow::Kind kind);

private:
    UpdateSettingsPresentation presentation() const;
    AppUpdateSettingsPresentation installerPresentation() const;
    void changed();
    void render();
    void run(UpdatesPageRow::Kind kind);
    QWidget* rowWidget(const UpdatesPageRow& row);

    UpdatesPageSources sources_;
    std::optional<bool> downloadLinkOpened_;
    std::vector<UpdatesPageSection> sections_;
    // What clears the hand-off's outcome when it changes.
    UpdateCheckState lastCheckState_;
    std::optional<UpdateRelease> lastDisplayed_;
    AppUpdateInstallerState lastInstallerState_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    std::vector<Subscription> subscriptions_;
};

}  // namespace nimbrel
