/*
 * Checks the rules that turn a check's state, a retained release and the system's version into
 * what the updates page shows and permits. The presentations are plain values built in place, so
 * no checker, installer or window takes part. Showing a release and offering its download are
 * decided separately, and the tests look for cases where the two differ. Opening a link goes
 * through a function the test passes in, which records the address and picks the answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/updates/UpdateSettingsPresentation.h"
#include "app/updates/UpdatesPageLayout.h"

namespace nimbrel {
namespace {

const UpdateRelease retained{"2.1", "https://downloads.nimbrel.app/2.1", "310"};

TEST(UpdateSettingsPresentation, ShowsTheFoundOrRetainedReleaseAndDownloadsItOnlyWhenIdleAndCompatible) {
    UpdateSettingsPresentation idle{.system = OperatingSystemVersion{14, 0, 0}};
    EXPECT_FALSE(idle.displayedUpdate());
    EXPECT_FALSE(idle.canDownload());

    // The check has ended, so a failure leaves the retained release both visible and open to
    // download.
    UpdateSettingsPresentation failed{.state = UpdateCheckState::failedWith(UpdateCheckFailure::serverUnavailable),
                                      .retainedUpdate = retained};
    EXPECT_EQ(failed.displayedUpdate(), retained);
    EXPECT_TRUE(failed.canDownload());

    // A running check may still replace the release, so it stays visible while its download is
    // held back.
    UpdateSettingsPresentation checking{.state = UpdateCheckState::checking(), .retainedUpdate = retained};
    EXPECT_EQ(checking.displayedUpdate(), retained);
    EXPECT_FALSE(checking.canDownload());
    int opened = 0;
    // The empty answer means the opener was not called at all, which the counter confirms; false
    // would mean that it was called and refused.
    EXPECT_EQ(UpdateLinkHandoff::openDownload(checking, [&](const QUrl&) { return ++opened > 0; }), std::nullopt);
    EXPECT_EQ(opened, 0);

    // Up to date overrules the retained release, which is hidden although it is still passed in.
    UpdateSettingsPresentation upToDate{.state = UpdateCheckState::upToDate(), .retainedUpdate = retained};
    EXPECT_FALSE(upToDate.displayedUpdate());

    UpdateRelease demanding = retained;
    demanding.minimumSystemVersion = "15";
    // 14.6.0 is below the required 15, so the release is shown but cannot be downloaded.
    UpdateSettingsPresentation tooNew{.state = UpdateCheckState::available(demanding),
                                      .system = OperatingSystemVersion{14, 6, 0}};
    EXPECT_EQ(tooNew.displayedUpdate(), demanding);
    EXPECT_FALSE(tooNew.canDownload());
}

// Where the system has a version, a release that asks for a newer one is marked and not offered; on a
// Linux desktop, which has none, the page says that the minimum is not checked and offers the release.
TEST(UpdatesPageLayout, AReleasesMinimumSystemVersionAppliesOnlyWhereTheSystemHasAVersion) {
    UpdateRelease demanding = retained;
    demanding.minimumSystemVersion = "15";
    const UpdatesPageRow notChecked{.kind = UpdatesPageRow::Kind::caption,
                                    .text = "The minimum system version is not checked on Linux."};
    // Each pair holds a system version and whether the release is then offered: 14.6 against a
    // minimum of 15 gives false, no version gives true.
    for (const auto& [system, offered] : {std::pair{std::optional(OperatingSystemVersion{14, 6, 0}), false},
                                          std::pair{std::optional<OperatingSystemVersion>(), true}}) {
        SCOPED_TRACE(offered ? "no system version" : "14.6");
        const std::vector<UpdatesPageSection> sections =
            updatesPageLayout({.state = UpdateCheckState::available(demanding), .system = system}, {}, std::nullopt,
                              [](WallInstant) { return QString(); });
        // The release has the second section, after the page's card, so the index below needs at
        // least two.
        ASSERT_GE(sections.size(), 2u);
        const std::vector<UpdatesPageRow>& rows = sections[1].rows;
        const auto has = [&](const std::function<bool(const UpdatesPageRow&)>& wanted) {
            return std::ranges::any_of(rows, wanted);
        };
        EXPECT_TRUE(
            has([](const UpdatesPageRow& row) { return row.text == "Requires system version" && row.value == "15"; }));
        // Compares the whole row, so the note must also be a plain caption without a warning.
        EXPECT_EQ(has([&](const UpdatesPageRow& row) { return row == notChecked; }), offered);
        EXPECT_EQ(has([](const UpdatesPageRow& row) { return row.warning; }), !offered);
        // The download row is present in both cases; only its enabled flag follows the system's
        // version.
        EXPECT_TRUE(has([&](const UpdatesPageRow& row) {
            return row.kind == UpdatesPageRow::Kind::downloadManually && row.enabled == offered;
        }));
    }
}

TEST(UpdateLinkHandoff, OpensTheTrustedLinkAndAnswersWhatTheOpenerSaid) {
    UpdateRelease untrusted = retained;
    untrusted.url = "https://elsewhere.example/2.1";
    std::vector<QUrl> opened;
    const auto refuse = [&](const QUrl& url) {
        opened.push_back(url);
        return false;
    };
    // The opener is still called, but with the product page in place of the foreign address. An
    // optional holding false equals false and an empty one does not, so this also proves that the
    // call took place.
    EXPECT_EQ(UpdateLinkHandoff::openDownload({.state = UpdateCheckState::available(untrusted)}, refuse), false);
    EXPECT_EQ(UpdateLinkHandoff::openDownload({.state = UpdateCheckState::available(retained)},
                                              [&](const QUrl& url) {
                                                  opened.push_back(url);
                                                  return true;
                                              }),
              true);
    // The order shows which address each call received: the substitute first, then the release's
    // own link unchanged.
    EXPECT_EQ(opened, (std::vector<QUrl>{QUrl("https://releases.nimbrel.app/nimbrel/"), QUrl(retained.url.c_str())}));
}

TEST(AppUpdateSettingsPresentation, TitlesTheMainButtonByTheInstallersState) {
    using StateKind = AppUpdateInstallerState::Kind;
    for (const StateKind kind : {StateKind::offered, StateKind::checking, StateKind::downloading, StateKind::verifying,
                                 StateKind::readyToInstall, StateKind::installing}) {
        // Checking is not allowed here, yet the button keeps a purpose: it brings back the window
        // of the update under way.
        const AppUpdateSettingsPresentation busy{.state = {kind}, .canCheckForUpdates = false};
        EXPECT_EQ(busy.actionTitle(), "Show update window");
    }
    for (const StateKind kind : {StateKind::idle, StateKind::noUpdate, StateKind::cancelled, StateKind::dismissed,
                                 StateKind::desktopUnavailable, StateKind::failed}) {
        // Endings such as failed or cancelled read like idle, so a new check can be started from
        // each.
        const AppUpdateSettingsPresentation resting{.state = {kind}};
        EXPECT_EQ(resting.actionTitle(), "Check for Updates…");
    }
    // Without a build the version stands alone, with no empty brackets after it.
    EXPECT_EQ(UpdateRelease{.version = "2.1"}.displayVersion(), "2.1");
    EXPECT_EQ(retained.displayVersion(), "2.1 (310)");
}

}  // namespace
}  // namespace nimbrel
