// How settings edits reach the running system: at once, after the quiet period, and in the router's
// policy; and the commands that turn the island off, on and open.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/design/AppearanceModel.h"
#include "app/design/HUDNavigationModel.h"
#include "app/design/NotificationPauseModel.h"
#include "app/design/NotificationPolicies.h"
#include "app/hotkey/HotKeyService.h"
#include "app/shell/ActionDispatcher.h"
#include "platform/hotkey/GlobalKeyGrabClientChooser.h"
#include "platform/simulated/SimulatedGlobalKeyGrabClient.h"
#include "tests/app/harness/AppEnvironmentHarness.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileWriterHold.h"
#include "tests/support/HeldKeyGrabClient.h"
#include "tests/support/LogCapture.h"

namespace nimbrel {
namespace {

using testing_support::AppEnvironmentHarness;
using testing_support::PrintTo;

struct HandOverCase {
    std::string name;
    std::function<void(SettingsSchema&)> before;
    std::function<void(SettingsSchema&)> edit;
    bool handsOver;
};

class RouterHandOverTest : public testing::TestWithParam<HandOverCase> {};

// The router hears of an edit only when the peek time, the alert profile or the set of kinds whose
// source is off changed.
TEST_P(RouterHandOverTest, HandsTheRouterANewPolicyOnlyWhenItsInputsChanged) {
    const HandOverCase& test = GetParam();
    AppEnvironmentHarness harness;
    harness.startAndSettle();
    harness.edit(test.before);
    const std::uint64_t revision = harness.environment->routerPolicyRevision();

    harness.edit(test.edit);

    EXPECT_EQ(harness.environment->routerPolicyRevision(), revision + (test.handsOver ? 1 : 0));
}

const auto nothing = [](SettingsSchema&) {};

INSTANTIATE_TEST_SUITE_P(
    Edits, RouterHandOverTest,
    testing::Values(
        HandOverCase{"accent", nothing, [](SettingsSchema& s) { s.appearance.accent = AccentChoice::teal; }, false},
        HandOverCase{"peekTime", nothing, [](SettingsSchema& s) { s.general.peekDurationSeconds = 4; }, true},
        HandOverCase{
            "alertProfile", nothing,
            [](SettingsSchema& s) { s.notifications.systemIntegration.mode = SystemAlertIntegrationMode::custom; },
            true},
        HandOverCase{"volumeOff", nothing, [](SettingsSchema& s) { s.sources.volumeEnabled = false; }, true},
        HandOverCase{"secondPlayerOn", [](SettingsSchema& s) { s.sources.spotifyEnabled = true; },
                     [](SettingsSchema& s) { s.sources.otherPlayersEnabled = true; }, false},
        HandOverCase{"calendarLookahead", nothing, [](SettingsSchema& s) { s.sources.calendarLookaheadHours = 12; },
                     false}),
    testing_support::CaseName());

// The panels are rebuilt (which activates the hidden store) only for display or size changes, and
// once, 0.2 s after the last of a burst of edits.
TEST(ExpensiveSettingsTest, RebuildsThePanelsOnce200MillisecondsAfterTheLastRelevantEdit) {
    AppEnvironmentHarness harness;
    harness.startAndSettle();
    harness.store().deactivate();

    harness.edit([](SettingsSchema& s) { s.appearance.accent = AccentChoice::amber; });
    EXPECT_EQ(harness.provided<AppearanceModel>().accent().value(), AccentChoice::amber);
    harness.advance(Duration::seconds(1));
    EXPECT_EQ(harness.mode(), HUDMode::Kind::hidden);

    for (const double scale : {1.1, 1.2, 1.3, 1.4}) {
        harness.edit([scale](SettingsSchema& s) { s.appearance.sizeScale = scale; });
        harness.advance(Duration::milliseconds(100));
    }
    EXPECT_EQ(harness.mode(), HUDMode::Kind::hidden);
    harness.advance(Duration::milliseconds(99));
    EXPECT_EQ(harness.mode(), HUDMode::Kind::hidden);
    harness.advance(Duration::milliseconds(1));
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);

    harness.store().deactivate();
    harness.edit([](SettingsSchema& s) { s.displays.showInFullscreen = false; });
    harness.advance(AppEnvironment::expensiveSettingsDelay);
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
}

// A disk that holds the file writer for good (a simulated run, whose Focus store writes its documents
// there): the start waits for the store's first documents only for its bound, and an edit afterwards,
// with a newer Focus state to write, waits for nothing. Were either to wait on, the watchdog frees the
// writer after a minute and the test fails.
TEST(ExpensiveSettingsTest, NeitherTheStartNorAnEditWaitsForAFileWriterTheDiskHolds) {
    // Held before the store is made, so that its first documents wait too.
    std::optional<testing_support::FileWriterHold> hold;
    AppEnvironmentHarness harness(
        {.handIns = [&hold](ClientSet& clients) { hold.emplace(*clients.context().fileWriter); }});
    std::promise<void> returned;
    auto watchdog = std::async(std::launch::async, [&hold, done = returned.get_future()] {
        const bool inTime = done.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
        hold->release();
        return inTime;
    });

    harness.startAndSettle();
    harness.simulatedSystem.update([](SimulatedSystemState& state) { state.focus.mode = "org.nimbrel.focus.work"; });
    harness.edit([](SettingsSchema& s) { s.appearance.sizeScale = 1.2; });
    harness.advance(AppEnvironment::expensiveSettingsDelay);
    returned.set_value();
    EXPECT_TRUE(watchdog.get());
}

// A key another program holds is tried again at every edit, and logged once per key the settings ask for.
TEST(ExpensiveSettingsTest, LogsAHotKeyThatCannotBeHadOncePerChangeOfTheKey) {
    const auto grabs = std::make_shared<testing_support::HeldKeyGrabClient>();
    grabs->held = {HotKeyCombination::defaultToggleIsland().keyCode, 40};
    AppEnvironmentHarness harness(
        {.handIns = [grabs](ClientSet& clients) { clients.handIn<GlobalKeyGrabClient>(grabs, "held elsewhere"); }});
    testing_support::LogCapture log;
    const auto failuresLogged = [&] {
        return std::ranges::count_if(log.lines(),
                                     [](const auto& line) { return line.message.starts_with("hot key "); });
    };
    harness.startAndSettle();
    ASSERT_EQ(failuresLogged(), 1);

    for (const double scale : {1.1, 1.2}) {
        harness.edit([scale](SettingsSchema& s) { s.appearance.sizeScale = scale; });
        harness.advance(AppEnvironment::expensiveSettingsDelay);
    }
    EXPECT_EQ(failuresLogged(), 1) << "the same key logged again at an edit of something else";

    harness.edit([](SettingsSchema& s) { s.general.hotkey = HotKeyCombination{40, 0x1800}; });
    harness.advance(AppEnvironment::expensiveSettingsDelay);
    EXPECT_EQ(failuresLogged(), 2) << "a new key that cannot be had is logged";

    grabs->held.clear();
    harness.edit([](SettingsSchema& s) { s.appearance.sizeScale = 1.3; });
    harness.advance(AppEnvironment::expensiveSettingsDelay);
    EXPECT_EQ(harness.provided<HotKeyService>().current(), (HotKeyCombination{40, 0x1800}))
        << "tried again at the edit";
}

TEST(ImmediateSettingsTest, SwitchingOffASourceDismissesItsPeekAndSuppressesItsKind) {
    AppEnvironmentHarness harness;
    harness.startAndSettle();
    harness.submit(harness.volumeEvent());
    ASSERT_EQ(harness.mode(), HUDMode::Kind::peek);

    harness.edit([](SettingsSchema& s) { s.sources.volumeEnabled = false; });

    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
    harness.run();
    harness.advance(Duration::seconds(2));
    harness.submit(harness.volumeEvent());
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
    EXPECT_EQ(harness.routerCounters().droppedSuppressed, 1);
}

// A pause hides every kind but the timer: a volume peek ends at once, a timer peek stays; resuming
// lets volume through again. Each change hands the router a new policy.
TEST(NotificationPauseTest, SuppressesEveryKindButTheTimerWhileItLasts) {
    AppEnvironmentHarness harness;
    harness.startAndSettle();
    NotificationPauseModel& pause = harness.provided<NotificationPauseModel>();

    harness.submit(harness.volumeEvent());
    const std::uint64_t revision = harness.environment->routerPolicyRevision();
    pause.pause(15);
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
    EXPECT_EQ(harness.environment->routerPolicyRevision(), revision + 1);
    EXPECT_TRUE(harness.environment->presentationPolicy(2.5).suppressedKinds.contains(HUDKind::volume));
    EXPECT_FALSE(harness.environment->presentationPolicy(2.5).suppressedKinds.contains(HUDKind::timer));

    harness.advance(Duration::seconds(2));
    pause.resume();
    harness.provided<ActionDispatcher>().perform({.kind = HUDActionKind::timerStart(Duration::seconds(60))});
    harness.run();
    ASSERT_EQ(harness.mode(), HUDMode::Kind::peek);
    pause.pause(15);
    EXPECT_EQ(harness.mode(), HUDMode::Kind::peek);

    pause.resume();
    EXPECT_EQ(harness.environment->routerPolicyRevision(), revision + 4);
    EXPECT_FALSE(harness.environment->presentationPolicy(2.5).suppressedKinds.contains(HUDKind::volume));
}

TEST(IslandCommandsTest, TogglingTwiceTurnsTheIslandOffAndOnWithAPolicyEachTime) {
    AppEnvironmentHarness harness;
    harness.startAndSettle();
    const std::uint64_t revision = harness.environment->routerPolicyRevision();

    harness.environment->toggleHUDVisibility();
    harness.run();
    EXPECT_FALSE(harness.environment->hudRuntimeEnabled().value());
    EXPECT_EQ(harness.mode(), HUDMode::Kind::hidden);
    EXPECT_EQ(harness.environment->routerPolicyRevision(), revision + 1);
    harness.environment->submitTestEvent();
    harness.run();
    EXPECT_EQ(harness.routerCounters().presented, 0);

    harness.environment->toggleHUDVisibility();
    harness.run();
    EXPECT_TRUE(harness.environment->hudRuntimeEnabled().value());
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
    EXPECT_EQ(harness.environment->routerPolicyRevision(), revision + 2);
    harness.environment->submitTestEvent();
    harness.run();
    EXPECT_EQ(harness.mode(), HUDMode::Kind::peek);
}

// The hot key that the tray menu shows beside "Show Island" does what the item does while the island is
// turned off: it turns the island on and opens it on the Now page, with the keyboard.
TEST(IslandCommandsTest, TheHotKeyTurnsTheIslandOnAndOpensItWhileItIsOff) {
    const auto keys = std::make_shared<SimulatedGlobalKeyGrabClient>();
    AppEnvironmentHarness harness(
        {.handIns = [keys](ClientSet& clients) { clients.handIn<GlobalKeyGrabClient>(keys, "simulated"); }});
    harness.startAndSettle();
    harness.provided<HUDNavigationModel>().selectPage(HUDPage::system);
    harness.environment->toggleHUDVisibility();
    harness.run();
    ASSERT_EQ(harness.mode(), HUDMode::Kind::hidden);

    keys->press();
    harness.run();
    EXPECT_TRUE(harness.environment->hudRuntimeEnabled().value());
    EXPECT_EQ(harness.mode(), HUDMode::Kind::expanded);
    EXPECT_TRUE(harness.environment->store().keyboardMode().value());
    EXPECT_EQ(harness.provided<HUDNavigationModel>().selectedPage().value(), HUDPage::now);
    keys->press();
    harness.run();
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact) << "the hot key closes the island it opened";
}

TEST(IslandCommandsTest, ShowingTheIslandTurnsItOnAndOpensItOrOnlyChangesThePage) {
    AppEnvironmentHarness harness;
    harness.startAndSettle();
    harness.environment->toggleHUDVisibility();
    harness.run();

    harness.environment->showHUD(HUDPage::system);
    harness.run();
    EXPECT_TRUE(harness.environment->hudRuntimeEnabled().value());
    EXPECT_EQ(harness.mode(), HUDMode::Kind::expanded);
    EXPECT_EQ(harness.provided<HUDNavigationModel>().selectedPage().value(), HUDPage::system);

    const std::uint64_t revision = harness.environment->routerPolicyRevision();
    harness.environment->showHUD(HUDPage::today);
    harness.run();
    EXPECT_EQ(harness.mode(), HUDMode::Kind::expanded);
    EXPECT_EQ(harness.provided<HUDNavigationModel>().selectedPage().value(), HUDPage::today);
    EXPECT_EQ(harness.environment->routerPolicyRevision(), revision);
}

}  // namespace
}  // namespace nimbrel
