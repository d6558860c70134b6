#include "app/updates/UpdatesPageLayout.h"

#include "app/design/NimbrelLocalization.h"
#include "app/updates/ReleaseVersionFormat.h"

namespace nimbrel {

namespace {

using RowKind = UpdatesPageRow::Kind;
using NimbrelLocalization::text;
using InstallerKind = AppUpdateInstallerState::Kind;

QString fromUtf8(const std::string& value) {
    return QString::fromStdString(value);
}

// A looked-up format whose one "%@" takes a date the page rendered itself.
QString dateLine(std::string_view key, const QString& date) {
    QString format = text(key);
    const qsizetype placeholder = format.indexOf(QStringLiteral("%@"));
    return placeholder < 0 ? format : format.replace(placeholder, 2, date);
}

UpdatesPageRow feedback(bool opened, const char* openedText) {
    if (opened)
        return {.kind = RowKind::caption, .text = text(openedText), .symbol = QStringLiteral("checkmark.circle")};
    return {.kind = RowKind::caption,
            .text = text("The link could not be opened. Try again or open the Nimbrel website."),
            .symbol = QStringLiteral("exclamationmark.triangle"),
            .warning = true};
}

UpdatesPageSection statusCard(const UpdateSettingsPresentation& presentation,
                              const AppUpdateSettingsPresentation& installer, std::optional<bool> linkOpened,
                              const std::function<QString(WallInstant)>& formatDate) {
    const InstallerKind kind = installer.state.kind;
    const bool busy = kind == InstallerKind::checking || kind == InstallerKind::downloading ||
                      kind == InstallerKind::verifying || kind == InstallerKind::installing;
    UpdatesPageSection card{
        .rows = {
            {.kind = RowKind::status, .text = installer.state.title(), .value = installer.state.detail(), .busy = busy},
            {.kind = RowKind::check, .text = installer.actionTitle(), .enabled = installer.canCheckForUpdates}}};
    const bool cannotInstall = kind == InstallerKind::failed || kind == InstallerKind::desktopUnavailable;
    if (cannotInstall && !presentation.displayedUpdate()) {
        card.rows.push_back({.kind = RowKind::openWebsite, .text = text("Open Nimbrel website")});
        if (linkOpened) card.rows.push_back(feedback(*linkOpened, "Nimbrel website opened in your browser."));
    }
    if (presentation.lastAttempt) {
        card.rows.push_back(
            {.kind = RowKind::caption,
             .text = dateLine("Website announcement checked: %@", formatDate(*presentation.lastAttempt))});
    }
    return card;
}

UpdatesPageSection releaseSection(const UpdateRelease& release, const UpdateSettingsPresentation& presentation,
                                  const AppUpdateSettingsPresentation& installer, std::optional<bool> linkOpened,
                                  const std::function<QString(WallInstant)>& formatDate) {
    const UpdateCheckState::Phase phase = presentation.state.phase;
    UpdatesPageSection section{.header = text(phase == UpdateCheckState::Phase::updateAvailable
                                                  ? "Available update"
                                                  : "Previously discovered release")};
    if (phase == UpdateCheckState::Phase::failed) {
        section.rows.push_back({.kind = RowKind::caption,
                                .text = text("The latest check could not verify this release. You can retry or "
                                             "open its last verified download link."),
                                .symbol = QStringLiteral("clock.arrow.circlepath")});
    }
    section.rows.push_back(
        {.kind = RowKind::labelled, .text = text("Version"), .value = fromUtf8(release.displayVersion())});
    if (release.minimumSystemVersion) {
        section.rows.push_back({.kind = RowKind::labelled,
                                .text = text("Requires system version"),
                                .value = fromUtf8(*release.minimumSystemVersion)});
    }
    if (presentation.lastVerification) {
        section.rows.push_back({.kind = RowKind::caption,
                                .text = dateLine("Last verified: %@", formatDate(*presentation.lastVerification))});
    }
    const bool compatible = release.isCompatibleWith(presentation.system);
    if (!compatible) {
        section.rows.push_back({.kind = RowKind::caption,
                                .text = text("Update your system before installing this release."),
                                .symbol = QStringLiteral("exclamationmark.triangle"),
                                .warning = true});
    }
    section.rows.push_back({.kind = RowKind::install,
                            .text = localizedVersionFormat("Install %@…", release.displayVersion()),
                            .symbol = QStringLiteral("arrow.down.app"),
                            .enabled = installer.canCheckForUpdates && compatible});
    section.rows.push_back({.kind = RowKind::caption,
                            .text = text("The update window checks the signed feed again before offering "
                                         "installation. You confirm download and relaunch there.")});
    section.rows.push_back(
        {.kind = RowKind::downloadManually, .text = text("Download manually…"), .enabled = presentation.canDownload()});
    if (linkOpened) {
        section.rows.push_back(feedback(*linkOpened, "Download link opened in your browser."));
        if (!*linkOpened) section.rows.push_back({.kind = RowKind::openWebsite, .text = text("Open Nimbrel website")});
    }
    return section;
}

}  // namespace

std::vector<UpdatesPageSection> updatesPageLayout(const UpdateSettingsPresentation& presentation,
                                                  const AppUpdateSettingsPresentation& installer,
                                                  std::optional<bool> downloadLinkOpened,
                                                  const std::function<QString(WallInstant)>& formatDate) {
    const std::optional<UpdateRelease> displayed = presentation.displayedUpdate();
    std::vector<UpdatesPageSection> sections{
        statusCard(presentation, installer, displayed ? std::nullopt : downloadLinkOpened, formatDate)};
    if (displayed) {
        sections.push_back(releaseSection(*displayed, presentation, installer, downloadLinkOpened, formatDate));
        if (displayed->releaseNotes) {
            sections.push_back({.header = text("Release notes"),
                                .rows = {{.kind = RowKind::notes, .text = fromUtf8(*displayed->releaseNotes)}}});
        }
    }
    sections.push_back(
        {.header = text("Installed version"),
         .rows = {
             {.kind = RowKind::labelled, .text = text("Version"), .value = fromUtf8(presentation.installedVersion)},
             {.kind = RowKind::labelled, .text = text("Build"), .value = fromUtf8(presentation.installedBuild)}}});
    return sections;
}

}  // namespace nimbrel
