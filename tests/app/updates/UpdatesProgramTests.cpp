#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>

#include "app/settings/AboutView.h"
#include "app/settings/SettingsRootView.h"
#include "app/settings/SettingsSidebar.h"
#include "app/settings/SettingsWindow.h"
#include "app/settings/SettingsWindowController.h"
#include "app/tray/StatusItemUpdates.h"
#include "app/updates/AppUpdateInstaller.h"
#include "app/updates/UpdateChecker.h"
#include "app/updates/UpdatesSettingsView.h"
#include "core/events/MessageContent.h"
#include "platform/signals/DistributedSignalCenterChooser.h"
#include "platform/simulated/SimulatedReleaseService.h"
#include "platform/updates/ReleaseManifestClientChooser.h"
#include "platform/updates/UpdateFrameworkClientChooser.h"
#include "tests/app/harness/AppEnvironmentHarness.h"
#include "tests/support/EventBuilder.h"
#include "tests/support/FakeSignalCenter.h"

namespace nimbrel {
namespace {

// The whole program on the simulated system: its release service offers a newer release, and its update
// framework offers it too.
TEST(UpdatesProgram, ANewerReleaseIsFoundAMinuteAfterStartAndAnnouncedOnce) {
    testing_support::AppEnvironmentHarness harness;
    harness.startAndSettle();
    auto& checker = harness.provided<UpdateChecker>();
    EXPECT_EQ(checker.state().value(), UpdateCheckState::idle());

    harness.advance(Duration::seconds(60));
    harness.run();
    ASSERT_EQ(checker.state().value().phase, UpdateCheckState::Phase::updateAvailable);
    ASSERT_TRUE(harness.activeEvent());
    EXPECT_EQ(harness.activeEvent()->semanticKey(), "app.update.available.1.1.0 (2)");
    EXPECT_EQ(std::get<MessageContent>(harness.activeEvent()->content()).title, "Nimbrel 1.1.0 is available");

    // The next automatic check comes a day later, and finds nothing new to announce.
    harness.advance(Duration::seconds(6));
    harness.advance(Duration::seconds(86'400));
    harness.run();
    EXPECT_FALSE(harness.activeEvent());

    auto& installer = harness.provided<AppUpdateInstaller>();
    EXPECT_TRUE(installer.checkForUpdates());
    harness.run();
    EXPECT_EQ(installer.state().value(), AppUpdateInstallerState::offeredVersion("1.1.0 (2)"));
}

// The release is found while two other peeks take turns on the island: the announcement waits in the
// router's queue behind the second and is then shown once, not shown and shown anew in place by a second
// submission at the idle moment that presents it.
TEST(UpdatesProgram, AnAnnouncementThatWaitedBehindOtherPeeksIsShownOnce) {
    testing_support::AppEnvironmentHarness harness;
    harness.startAndSettle();
    int shownAnnouncements = 0;
    const Subscription observation = harness.store().activeEvent().addObserver([&](const auto& event) {
        if (event && event->semanticKey().starts_with("app.update.available.")) ++shownAnnouncements;
    });
    harness.advance(Duration::seconds(58));
    for (const char* key : {"app.first", "app.second"}) {
        harness.submit(testing_support::EventBuilder{.id = Uuid::random(),
                                                     .sourceID = SourceID::app(),
                                                     .kind = HUDKind::appMessage,
                                                     .semanticKey = key,
                                                     .content = MessageContent{key},
                                                     .createdAt = harness.clock->now(),
                                                     .peekDuration = Duration::seconds(3)}
                           .build());
    }

    for (int second = 0; second < 20; ++second) {
        harness.advance(Duration::seconds(1));
    }

    EXPECT_EQ(shownAnnouncements, 1);
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
}

// The settings window follows the release check: the Updates row's badge appears once a newer release is
// known, and About's "Check for Updates…" runs the person's check.
TEST(UpdatesProgram, TheSettingsWindowShowsTheKnownReleaseAndAboutChecks) {
    testing_support::AppEnvironmentHarness harness;
    harness.startAndSettle();
    auto& window = dynamic_cast<SettingsWindowController&>(harness.provided<SettingsWindowTarget>());
    window.showSettings(SettingsTab::about);
    harness.run();
    const SettingsRootView& root = window.window()->root();
    const auto badgeShown = [&] {
        for (QLabel* label : root.sidebar().tabList()->findChildren<QLabel*>()) {
            if (label->accessibleName() == "Update available" && label->isVisibleTo(window.window())) return true;
        }
        return false;
    };
    EXPECT_FALSE(badgeShown());
    harness.advance(Duration::seconds(60));
    harness.run();
    EXPECT_TRUE(badgeShown());

    const auto* about = dynamic_cast<AboutView*>(root.pane());
    ASSERT_NE(about, nullptr);
    ASSERT_NE(about->checkForUpdatesButton(), nullptr);
    about->checkForUpdatesButton()->click();
    harness.run();
    EXPECT_EQ(harness.provided<AppUpdateInstaller>().state().value(),
              AppUpdateInstallerState::offeredVersion("1.1.0 (2)"));
    EXPECT_EQ(window.navigation().selected().value(), SettingsTab::updates);
}

// A build without an in-place installer (no update framework, as on a desktop run): the person's check,
// from the menu or the About pane, asks the release page and shows what it found.
TEST(UpdatesProgram, WithoutAnInPlaceInstallerThePersonsCheckAsksTheReleasePage) {
    testing_support::AppEnvironmentHarness harness(
        {.handIns = [](ClientSet& clients) { clients.handIn<UpdateFrameworkClient>(nullptr, "none"); }});
    harness.startAndSettle();
    auto& checker = harness.provided<UpdateChecker>();
    EXPECT_FALSE(harness.provided<AppUpdateInstaller>().installsInPlace());

    harness.provided<StatusItemUpdates>().checkForUpdatesByUser();
    harness.run();
    EXPECT_EQ(checker.state().value().phase, UpdateCheckState::Phase::updateAvailable);
    EXPECT_EQ(harness.provided<AppUpdateInstaller>().state().value(),
              AppUpdateInstallerState::of(AppUpdateInstallerState::Kind::idle));
    auto& window = dynamic_cast<SettingsWindowController&>(harness.provided<SettingsWindowTarget>());
    EXPECT_EQ(window.navigation().selected().value(), SettingsTab::updates);
}

// A release page that answers when the test says.
class HeldReleaseManifestClient final : public ReleaseManifestClient {
public:
    void fetch(const std::stop_token&, Completion completion) override { pending = std::move(completion); }

    Completion pending;
};

// The headline of the Updates page's card.
QString updatesHeadline(const SettingsWindowController& window) {
    const auto* const page = dynamic_cast<const UpdatesSettingsView*>(window.window()->root().pane());
    if (page == nullptr || page->sections().empty() || page->sections().front().rows.empty()) return {};
    return page->sections().front().rows.front().text;
}

// The person's check from the tray, where the login manager cannot say whether the session is on the
// console (no reading at all, as on an X server without one): the settings window comes forward on the
// Updates page, which shows the check under way and then its answer, a newer release or the failure.
TEST(UpdatesProgram, TheTraysCheckShowsTheUpdatesPageWithTheCheckUnderWayAndThenItsAnswer) {
    for (const auto& [answer, headline] : std::vector<std::pair<ManifestDownloadResult, QString>>{
             {SimulatedReleaseService::demoManifest(), QStringLiteral("Version 1.1.0 (2) is available")},
             {UpdateCheckFailure::unreachable, QStringLiteral("Couldn't check for updates")}}) {
        SCOPED_TRACE(headline.toStdString());
        const auto releasePage = std::make_shared<HeldReleaseManifestClient>();
        const auto session = std::make_shared<testing_support::FakeSignalCenter>();
        session->reading = {.isOnConsole = std::nullopt, .isScreenLocked = std::nullopt};
        testing_support::AppEnvironmentHarness harness({.handIns = [&](ClientSet& clients) {
            clients.handIn<UpdateFrameworkClient>(nullptr, "none");
            clients.handIn<ReleaseManifestClient>(releasePage, "held");
            clients.handIn<DistributedSignalCenter>(session, "fake");
        }});
        harness.startAndSettle();

        harness.provided<StatusItemUpdates>().checkForUpdatesByUser();
        harness.run();
        auto& window = dynamic_cast<SettingsWindowController&>(harness.provided<SettingsWindowTarget>());
        ASSERT_NE(window.window(), nullptr) << "no settings window came";
        EXPECT_TRUE(window.window()->isVisible());
        EXPECT_EQ(window.navigation().selected().value(), SettingsTab::updates);
        EXPECT_EQ(updatesHeadline(window), "Checking the release page…");

        ASSERT_TRUE(releasePage->pending);
        releasePage->pending(answer);
        harness.run();
        EXPECT_EQ(updatesHeadline(window), headline);
    }
}

}  // namespace
}  // namespace nimbrel
