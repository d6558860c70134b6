#include <gtest/gtest.h>

#include "app/updates/UpdateSettingsPresentation.h"

namespace nimbrel {
namespace {

const UpdateRelease retained{"2.1", "https://downloads.nimbrel.app/2.1", "310"};

TEST(UpdateSettingsPresentation, ShowsTheFoundOrRetainedReleaseAndDownloadsItOnlyWhenIdleAndCompatible) {
    UpdateSettingsPresentation idle{.system = {14, 0, 0}};
    EXPECT_FALSE(idle.displayedUpdate());
    EXPECT_FALSE(idle.canDownload());

    UpdateSettingsPresentation failed{.state = UpdateCheckState::failedWith(UpdateCheckFailure::serverUnavailable),
                                      .retainedUpdate = retained};
    EXPECT_EQ(failed.displayedUpdate(), retained);
    EXPECT_TRUE(failed.canDownload());

    UpdateSettingsPresentation checking{.state = UpdateCheckState::checking(), .retainedUpdate = retained};
    EXPECT_EQ(checking.displayedUpdate(), retained);
    EXPECT_FALSE(checking.canDownload());
    int opened = 0;
    EXPECT_EQ(UpdateLinkHandoff::openDownload(checking, [&](const QUrl&) { return ++opened > 0; }), std::nullopt);
    EXPECT_EQ(opened, 0);

    UpdateSettingsPresentation upToDate{.state = UpdateCheckState::upToDate(), .retainedUpdate = retained};
    EXPECT_FALSE(upToDate.displayedUpdate());

    UpdateRelease demanding = retained;
    demanding.minimumSystemVersion = "15";
    UpdateSettingsPresentation tooNew{.state = UpdateCheckState::available(demanding), .system = {14, 6, 0}};
    EXPECT_EQ(tooNew.displayedUpdate(), demanding);
    EXPECT_FALSE(tooNew.canDownload());
}

TEST(UpdateLinkHandoff, OpensTheTrustedLinkAndAnswersWhatTheOpenerSaid) {
    UpdateRelease untrusted = retained;
    untrusted.url = "https://elsewhere.example/2.1";
    std::vector<QUrl> opened;
    const auto refuse = [&](const QUrl& url) {
        opened.push_back(url);
        return false;
    };
    EXPECT_EQ(UpdateLinkHandoff::openDownload({.state = UpdateCheckState::available(untrusted)}, refuse), false);
    EXPECT_EQ(UpdateLinkHandoff::openDownload({.state = UpdateCheckState::available(retained)},
                                              [&](const QUrl& url) {
                                                  opened.push_back(url);
                                                  return true;
                                              }),
              true);
    EXPECT_EQ(opened, (std::vector<QUrl>{QUrl("https://releases.nimbrel.app/nimbrel/"), QUrl(retained.url.c_str())}));
}

TEST(AppUpdateSettingsPresentation, TitlesTheMainButtonByTheInstallersState) {
    using StateKind = AppUpdateInstallerState::Kind;
    for (const StateKind kind : {StateKind::offered, StateKind::checking, StateKind::downloading, StateKind::verifying,
                                 StateKind::readyToInstall, StateKind::installing}) {
        const AppUpdateSettingsPresentation busy{.state = {kind}, .canCheckForUpdates = false};
        EXPECT_EQ(busy.actionTitle(), "Show update window");
    }
    for (const StateKind kind : {StateKind::idle, StateKind::noUpdate, StateKind::cancelled, StateKind::dismissed,
                                 StateKind::desktopUnavailable, StateKind::failed}) {
        const AppUpdateSettingsPresentation resting{.state = {kind}};
        EXPECT_EQ(resting.actionTitle(), "Check for Updates…");
    }
    EXPECT_EQ(UpdateRelease{.version = "2.1"}.displayVersion(), "2.1");
    EXPECT_EQ(retained.displayVersion(), "2.1 (310)");
}

}  // namespace
}  // namespace nimbrel
