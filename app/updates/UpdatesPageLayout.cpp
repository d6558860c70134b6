/*
 * Turns a snapshot of the release check, one of the installer and the last link result into the
 * page's sections and rows, without touching widgets or keeping state. updatesPageLayout puts the
 * status card first, then the displayed release and its notes when there are any, and the
 * installed version last. The link result goes to the card or to the release section, never to
 * both, depending on whether a release is displayed. Texts pass through the localization lookup
 * here, so the rows carry finished strings.
 */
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
    // A translated format without the placeholder is returned as it is, so the line loses its date
    // but still shows. In "Last verified: %@" the placeholder is found at index 15 and its two
    // characters give way to the date.
    QString format = text(key);
    const qsizetype placeholder = format.indexOf(QStringLiteral("%@"));
    return placeholder < 0 ? format : format.replace(placeholder, 2, date);
}

// Reports a link hand-off as a caption. The caller chooses the wording for success, since a
// website and a download read differently, while a failure has one text for both.
UpdatesPageRow feedback(bool opened, const char* openedText) {
    if (opened)
        return {.kind = RowKind::caption, .text = text(openedText), .symbol = QStringLiteral("checkmark.circle")};
    return {.kind = RowKind::caption,
            .text = text("The link could not be opened. Try again or open the Nimbrel website."),
            .symbol = QStringLiteral("exclamationmark.triangle"),
            .warning = true};
}

// Why the release check failed, as the card's detail.
QString checkFailureText(std::optional<UpdateCheckFailure> failure) {
    // A failed state that carries no reason is worded as an unreachable page, so the card's detail
    // is not left blank.
    switch (failure.value_or(UpdateCheckFailure::unreachable)) {
    case UpdateCheckFailure::unreachable:
        return text("The release page could not be reached. Check the connection and try again.");
    case UpdateCheckFailure::serverUnavailable:
        return text("The release page is unavailable right now. Try again later.");
    case UpdateCheckFailure::invalidResponse:
        return text("The release page gave an answer Nimbrel cannot read. Try again later.");
    case UpdateCheckFailure::insecureEndpoint:
        return text("This copy of Nimbrel has no safe address for its release page.");
    case UpdateCheckFailure::downloadsUnavailable:
        return text(
            "Nimbrel's network module is missing or damaged, so the release page cannot be asked. Its "
            "log names the file and the fault; installing Nimbrel again mends it.");
    }
    // The enumerators listed above have all returned by now; this covers a value outside them.
    // Leaving out a default lets a compiler warn when a new enumerator has no text.
    return {};
}

// The card's head for a build without an in-place installer: what the release check found, and that the
// package manager installs.
UpdatesPageRow releasePageStatus(const UpdateCheckState& state) {
    using CheckPhase = UpdateCheckState::Phase;
    // Only idle leaves the switch by break and so reaches the general package manager text at the
    // end; the other phases return their own headline and detail.
    switch (state.phase) {
    case CheckPhase::idle:
        break;
    case CheckPhase::checking:
        return {.kind = RowKind::status,
                .text = text("Checking the release page…"),
                .value = text("Nimbrel asks its release page for the newest release."),
                .busy = true};
    case CheckPhase::upToDate:
        return {.kind = RowKind::status,
                .text = text("Nimbrel is up to date"),
                .value = text("The release page offers no newer release.")};
    case CheckPhase::updateAvailable:
        // The release is optional even in this phase; without one the version is formatted from an
        // empty string rather than read from an empty optional.
        return {.kind = RowKind::status,
                .text = localizedVersionFormat("Version %@ is available",
                                               state.release ? state.release->displayVersion() : std::string()),
                .value = text("Install it with your package manager, or download it from the release page.")};
    case CheckPhase::failed:
        return {.kind = RowKind::status,
                .text = text("Couldn't check for updates"),
                .value = checkFailureText(state.failure)};
    }
    return {.kind = RowKind::status,
            .text = text("Updates come through your package manager"),
            .value = text("This build has no in-place installer. Nimbrel checks its release page for newer "
                          "releases; install them with your package manager or from the release page.")};
}

// When the release page was last asked, and whether that check got a valid answer; or that it never was.
UpdatesPageRow lastCheckLine(const UpdateSettingsPresentation& presentation,
                             const std::function<QString(WallInstant)>& formatDate) {
    if (!presentation.lastAttempt) {
        return {.kind = RowKind::caption, .text = text("The release page has not been checked yet.")};
    }
    // A check counts as answered when both dates are the same instant. With a valid answer at
    // 10:00 and a later attempt at 11:00 they differ, and the line reports a failed check at
    // 11:00. An absent verification date also differs, because the attempt is known to be present
    // here.
    const bool answered = presentation.lastVerification == presentation.lastAttempt;
    return {.kind = RowKind::caption,
            .text = dateLine(answered ? "Release page checked: %@" : "Release page check failed: %@",
                             formatDate(*presentation.lastAttempt)),
            .symbol = answered ? QString() : QStringLiteral("exclamationmark.triangle"),
            .warning = !answered};
}

// Builds the head, the check button, the optional website button and the last-check line, in that
// order. With an in-place installer the head and button follow the installer's state; without one
// they follow the release check.
UpdatesPageSection statusCard(const UpdateSettingsPresentation& presentation,
                              const AppUpdateSettingsPresentation& installer, std::optional<bool> linkOpened,
                              const std::function<QString(WallInstant)>& formatDate) {
    const InstallerKind kind = installer.state.kind;
    UpdatesPageSection card;
    if (installer.installsInPlace) {
        // Only these four installer states turn the progress indicator on; a failed or unavailable
        // installer shows its title and detail without it.
        const bool busy = kind == InstallerKind::checking || kind == InstallerKind::downloading ||
                          kind == InstallerKind::verifying || kind == InstallerKind::installing;
        card.rows = {
            {.kind = RowKind::status, .text = installer.state.title(), .value = installer.state.detail(), .busy = busy},
            {.kind = RowKind::check, .text = installer.actionTitle(), .enabled = installer.canCheckForUpdates}};
    } else {
        card.rows = {releasePageStatus(presentation.state),
                     {.kind = RowKind::check,
                      .text = text("Check for Updates…"),
                      .enabled = presentation.state.phase != UpdateCheckState::Phase::checking}};
    }
    // The website button is for a page that has no other way forward: the installer cannot deliver
    // and no release is displayed. Once a release is displayed, its own section offers the
    // download instead.
    const bool cannotInstall = !installer.installsInPlace || kind == InstallerKind::failed ||
                               kind == InstallerKind::desktopUnavailable;
    if (cannotInstall && !presentation.displayedUpdate()) {
        card.rows.push_back({.kind = RowKind::openWebsite, .text = text("Open Nimbrel website")});
        if (linkOpened) card.rows.push_back(feedback(*linkOpened, "Nimbrel website opened in your browser."));
    }
    card.rows.push_back(lastCheckLine(presentation, formatDate));
    return card;
}

// Describes the displayed release and offers its actions. The captions about a failed check, the
// system and the last verification come before the buttons, so the reader meets the conditions
// first.
UpdatesPageSection releaseSection(const UpdateRelease& release, const UpdateSettingsPresentation& presentation,
                                  const AppUpdateSettingsPresentation& installer, std::optional<bool> linkOpened,
                                  const std::function<QString(WallInstant)>& formatDate) {
    const UpdateCheckState::Phase phase = presentation.state.phase;
    // Idle, checking and failed show a retained release and get the second header. Up to date does
    // not arrive here, since it displays no release.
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
        // Shown only beside a stated minimum: a release without one has nothing that was left
        // unchecked.
        if (!presentation.system) {
            section.rows.push_back(
                {.kind = RowKind::caption, .text = text("The minimum system version is not checked on Linux.")});
        }
    }
    if (presentation.lastVerification) {
        section.rows.push_back({.kind = RowKind::caption,
                                .text = dateLine("Last verified: %@", formatDate(*presentation.lastVerification))});
    }
    // One answer drives both the warning below and the install button, so a disabled button comes
    // with its reason. The manual button asks the same question through canDownload().
    const bool compatible = release.isCompatibleWith(presentation.system);
    if (!compatible) {
        section.rows.push_back({.kind = RowKind::caption,
                                .text = text("Update your system before installing this release."),
                                .symbol = QStringLiteral("exclamationmark.triangle"),
                                .warning = true});
    }
    if (installer.installsInPlace) {
        // Depends on the installer's readiness and the system, not on the release check's phase,
        // so it can stay enabled while the release page is being asked.
        section.rows.push_back({.kind = RowKind::install,
                                .text = localizedVersionFormat("Install %@…", release.displayVersion()),
                                .symbol = QStringLiteral("arrow.down.app"),
                                .enabled = installer.canCheckForUpdates && compatible});
        section.rows.push_back({.kind = RowKind::caption,
                                .text = text("The update window checks the signed feed again before offering "
                                             "installation. You confirm download and relaunch there.")});
    }
    // Disabled during a release check as well as for an incompatible system; the press goes
    // through the same canDownload() test again before a link is opened.
    section.rows.push_back(
        {.kind = RowKind::downloadManually, .text = text("Download manually…"), .enabled = presentation.canDownload()});
    if (linkOpened) {
        section.rows.push_back(feedback(*linkOpened, "Download link opened in your browser."));
        // The website is offered here only after a hand-off failed, as the other way to reach the
        // release.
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
    // With a release displayed the card gets no link result, because the release section reports
    // it; otherwise the same message could appear twice on the page.
    std::vector<UpdatesPageSection> sections{
        statusCard(presentation, installer, displayed ? std::nullopt : downloadLinkOpened, formatDate)};
    if (displayed) {
        sections.push_back(releaseSection(*displayed, presentation, installer, downloadLinkOpened, formatDate));
        // Notes get a section of their own, after the buttons, and only when the release carries
        // them, so no empty header appears.
        if (displayed->releaseNotes) {
            sections.push_back({.header = text("Release notes"),
                                .rows = {{.kind = RowKind::notes, .text = fromUtf8(*displayed->releaseNotes)}}});
        }
    }
    // Added whatever the check or the installer reports, so the running version and build can be
    // read in every state.
    sections.push_back(
        {.header = text("Installed version"),
         .rows = {
             {.kind = RowKind::labelled, .text = text("Version"), .value = fromUtf8(presentation.installedVersion)},
             {.kind = RowKind::labelled, .text = text("Build"), .value = fromUtf8(presentation.installedBuild)}}});
    return sections;
}

}  // namespace nimbrel
