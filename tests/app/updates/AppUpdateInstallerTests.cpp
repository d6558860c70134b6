/*
 * Drives an AppUpdateInstaller through a simulated update framework and checks the state, the
 * availability and the return value of each check. The tests change the framework or report its
 * events by hand; the installer turns them into an AppUpdateInstallerState. The transition table
 * first brings the installer to a starting state with reach, then sends one event and compares the
 * result. Events sent with report act at once, while changes of availability and the framework's
 * own cycle are read after the manual executor has run.
 */
#include <gtest/gtest.h>

#include "app/updates/AppUpdateInstaller.h"
#include "core/concurrency/ManualExecutor.h"
#include "platform/simulated/SimulatedUpdateFramework.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;
using InstallerKind = AppUpdateInstallerState::Kind;
using EventKind = AppUpdateDriverEvent::Kind;
using State = AppUpdateInstallerState;
using Event = AppUpdateDriverEvent;

// An installer over the simulated framework, whose check cycle the tests play by hand.
class AppUpdateInstallerTests : public ::testing::Test {
protected:
    // The callbacks hold the fixture and not copies of its values, so a test can change
    // desktopUsable between two checks of the same installer. Drivers come from the fixture's
    // framework whichever configuration is passed, which lets driversMade count them for every
    // installer made here.
    std::unique_ptr<AppUpdateInstaller> makeInstaller(std::optional<AppUpdateConfiguration> configuration) {
        auto made = std::make_unique<AppUpdateInstaller>(
            configuration, [this] { return desktopUsable; },
            [this](const AppUpdateConfiguration& accepted) { return framework.makeDriver(accepted); });
        // Counts the calls that a running program would use to save its settings before an install
        // step.
        made->prepareForInstallation = [this] { ++preparations; };
        return made;
    }

    // The order of these members matters: the framework is built from main, and the installer's
    // initialiser calls the framework. Destruction runs the other way, so the installer goes
    // before everything its callbacks use.
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    SimulatedUpdateFramework framework{main, {}};
    bool desktopUsable = true;
    int preparations = 0;
    std::unique_ptr<AppUpdateInstaller> installer = makeInstaller(framework.configuration());
};

TEST_F(AppUpdateInstallerTests, MakesItsDriverOnTheFirstCheckOnly) {
    EXPECT_EQ(installer->state().value(), State{});
    EXPECT_TRUE(installer->canCheckForUpdates().value());
    // Building the installer and reading its state make no driver; the factory is first called by
    // the check below.
    EXPECT_EQ(framework.driversMade(), 0);

    EXPECT_TRUE(installer->checkForUpdates());
    EXPECT_EQ(installer->state().value(), State::of(InstallerKind::checking));
    // A second check during the first is accepted and passed to the same driver: two requests, one
    // driver.
    EXPECT_TRUE(installer->checkForUpdates());
    EXPECT_EQ(framework.driversMade(), 1);
    EXPECT_EQ(framework.checksRequested(), 2);
}

TEST_F(AppUpdateInstallerTests, RefusesWithoutADesktopAConfigurationOrAFrameworkThatStarts) {
    // The desktop is asked before a driver is made, so this refusal adds nothing to driversMade.
    desktopUsable = false;
    EXPECT_FALSE(installer->checkForUpdates());
    EXPECT_EQ(installer->state().value(), State::of(InstallerKind::desktopUnavailable));

    desktopUsable = true;
    // The factory does hand out a driver here, and its start fails. That one and the driver of the
    // retry after setStartFails(false) make up the count of 2.
    framework.setStartFails(true);
    EXPECT_FALSE(installer->checkForUpdates());
    EXPECT_EQ(installer->state().value(), State::failedWith(AppUpdateFailure::configuration));
    framework.setStartFails(false);
    EXPECT_TRUE(installer->checkForUpdates());
    EXPECT_EQ(framework.driversMade(), 2);  // the broken driver was not kept

    desktopUsable = false;  // even with a driver
    EXPECT_FALSE(installer->checkForUpdates());
    EXPECT_EQ(installer->state().value(), State::of(InstallerKind::desktopUnavailable));

    // Only the feed address differs from the demo information. Its written-out port is enough for
    // the configuration to be refused, even though 443 is the standard port of https.
    nlohmann::json portedFeed = SimulatedUpdateFramework::demoInformation();
    portedFeed[AppUpdateConfiguration::feedURLKey] = "https://releases.nimbrel.app:443/nimbrel/appcast.xml";
    const auto unconfigured = makeInstaller(SimulatedUpdateFramework(main, {}, portedFeed).configuration());
    // The desktop is usable again, so the refusals below can come only from the configuration. The
    // second round shows that asking again gives the same answer.
    desktopUsable = true;
    for (int check = 0; check < 2; ++check) {
        EXPECT_FALSE(unconfigured->checkForUpdates());
        EXPECT_EQ(unconfigured->state().value(), State::failedWith(AppUpdateFailure::configuration));
    }
    // Still 2: an installer without a usable configuration never reaches the driver factory, which
    // would have counted on this same framework.
    EXPECT_EQ(framework.driversMade(), 2);
    EXPECT_EQ(unconfigured->state().value().detail(), "In-app updates are not configured in this copy of Nimbrel.");
}

TEST_F(AppUpdateInstallerTests, ShowsTheFrameworksErrorsByTheirClass) {
    ASSERT_TRUE(installer->checkForUpdates());
    // An error of this domain leaves the running check as it is, even though it was reported as an
    // error.
    framework.reportError({std::string(UpdateFrameworkError::manualOnlyDomain), 1, "refused"});
    EXPECT_EQ(installer->state().value(), State::of(InstallerKind::checking));

    framework.reportError({std::string(UpdateFrameworkError::urlDomain), -1009});
    EXPECT_EQ(installer->state().value(), State::failedWith(AppUpdateFailure::connection));

    ASSERT_TRUE(installer->checkForUpdates());
    // Not each error is a failure: this code in the framework's own domain ends the check as "no
    // update".
    framework.reportError({std::string(UpdateFrameworkError::frameworkDomain), 1001});
    EXPECT_EQ(installer->state().value(), State::of(InstallerKind::noUpdate));
}

// One row of the table: the state to start from, the single event to send and the state expected
// after it. The name labels the test, so it has to be unique and made of letters and digits.
struct TransitionCase {
    const char* name;
    State before;
    Event event;
    State after;
};

// The base fixture takes no parameter, so the parameter interface is added beside it.
class InstallerTransitions : public AppUpdateInstallerTests, public ::testing::WithParamInterface<TransitionCase> {};

// Brings the installer to `state` through the framework's own events.
void reach(AppUpdateInstaller& installer, SimulatedUpdateFramework& framework, const State& state) {
    // Each path starts with a check, because the events below are reported to the driver that it
    // makes. A failed ASSERT in this helper ends the helper only, and the calling test goes on.
    ASSERT_TRUE(installer.checkForUpdates());
    switch (state.kind) {
    // The check alone leads here, so no event is sent.
    case InstallerKind::checking:
        return;
    // Offered and failed carry a version or a failure, which has to travel with the event; the
    // kinds in the map below need no such value.
    case InstallerKind::offered:
        framework.report(Event::found(state.version));
        break;
    case InstallerKind::failed:
        framework.report(Event::failedWith(state.failure));
        break;
    case InstallerKind::installing:
        framework.report(Event::of(EventKind::willInstall));
        break;
    default: {
        // A kind without an entry, such as desktopUnavailable, makes at() throw. A new starting
        // state in the table therefore needs its event here or a case of its own above.
        static const std::map<InstallerKind, EventKind> events{
            {InstallerKind::downloading, EventKind::downloading},
            {InstallerKind::verifying, EventKind::verifying},
            {InstallerKind::readyToInstall, EventKind::readyToInstall},
            {InstallerKind::noUpdate, EventKind::noUpdate},
            {InstallerKind::cancelled, EventKind::cancelled},
            {InstallerKind::dismissed, EventKind::dismissed}};
        framework.report(Event::of(events.at(state.kind)));
    }
    }
    // The event is sent straight from checking, without the steps that would come before it in a
    // real cycle, so this confirms that the installer accepted the jump.
    ASSERT_EQ(installer.state().value(), state);
}

TEST_P(InstallerTransitions, FollowTheFrameworksEvents) {
    reach(*installer, framework, GetParam().before);
    framework.report(GetParam().event);
    EXPECT_EQ(installer->state().value(), GetParam().after);
}

const State checkingState = State::of(InstallerKind::checking);
const State offeredState = State::offeredVersion("2.5 (7)");

// The end of a cycle matters only to a state still waiting for an answer: checking becomes
// dismissed, while offered and noUpdate stay, so the result remains on show. The last row keeps
// the offer when only the availability changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallerTransitions,
    ::testing::Values(
        TransitionCase{"checkingFinds", checkingState, Event::found("2.5 (7)"), offeredState},
        TransitionCase{"checkingFindsNone", checkingState, Event::of(EventKind::noUpdate),
                       State::of(InstallerKind::noUpdate)},
        TransitionCase{"checkingFails", checkingState, Event::failedWith(AppUpdateFailure::connection),
                       State::failedWith(AppUpdateFailure::connection)},
        TransitionCase{"cycleEndsWhileChecking", checkingState, Event::of(EventKind::cycleFinished),
                       State::of(InstallerKind::dismissed)},
        TransitionCase{"cycleEndsWhileOffered", offeredState, Event::of(EventKind::cycleFinished), offeredState},
        TransitionCase{"cycleEndsWithNoUpdate", State::of(InstallerKind::noUpdate), Event::of(EventKind::cycleFinished),
                       State::of(InstallerKind::noUpdate)},
        TransitionCase{"offeredDownloads", offeredState, Event::of(EventKind::downloading),
                       State::of(InstallerKind::downloading)},
        TransitionCase{"offeredDismissed", offeredState, Event::of(EventKind::dismissed),
                       State::of(InstallerKind::dismissed)},
        TransitionCase{"downloadVerifies", State::of(InstallerKind::downloading), Event::of(EventKind::verifying),
                       State::of(InstallerKind::verifying)},
        TransitionCase{"downloadCancelled", State::of(InstallerKind::downloading), Event::of(EventKind::cancelled),
                       State::of(InstallerKind::cancelled)},
        TransitionCase{"verifiedIsReady", State::of(InstallerKind::verifying), Event::of(EventKind::readyToInstall),
                       State::of(InstallerKind::readyToInstall)},
        TransitionCase{"readyInstalls", State::of(InstallerKind::readyToInstall), Event::of(EventKind::willInstall),
                       State::of(InstallerKind::installing)},
        TransitionCase{"availabilityKeepsTheState", offeredState, Event::availability(false), offeredState}),
    testing_support::CaseName());

TEST_F(AppUpdateInstallerTests, ANewCheckResetsOnlyARestingState) {
    // The rounds share one installer. Each leaves it checking, and the check inside reach is
    // accepted in that state too, so the next resting state can be reached from there.
    for (const State& resting : {State::failedWith(AppUpdateFailure::connection), State::of(InstallerKind::noUpdate),
                                 State::of(InstallerKind::dismissed)}) {
        reach(*installer, framework, resting);
        EXPECT_TRUE(installer->checkForUpdates());
        EXPECT_EQ(installer->state().value(), checkingState);
    }
    // The last round left the installer checking, so this event makes an offer. The next check
    // still goes to the framework, as the count shows, but the offered version stays in place.
    framework.report(Event::found("2.5 (7)"));
    const int checks = framework.checksRequested();
    EXPECT_TRUE(installer->checkForUpdates());
    EXPECT_EQ(installer->state().value(), offeredState);
    EXPECT_EQ(framework.checksRequested(), checks + 1);
    EXPECT_EQ(installer->state().value().title(), "Version 2.5 (7) is available");
}

TEST_F(AppUpdateInstallerTests, FollowsTheFrameworksAvailability) {
    reach(*installer, framework, offeredState);
    framework.setCanCheck(false);
    // The tests run the executor after each change of availability, before they read what the
    // installer made of it.
    main->runUntilIdle();
    EXPECT_FALSE(installer->canCheckForUpdates().value());
    // This refusal leaves the offer on show, unlike the refusals for a missing desktop or
    // configuration, which replace the state.
    EXPECT_FALSE(installer->checkForUpdates());
    EXPECT_EQ(installer->state().value(), offeredState);
    framework.setCanCheck(true);
    main->runUntilIdle();
    EXPECT_TRUE(installer->canCheckForUpdates().value());
}

TEST_F(AppUpdateInstallerTests, SavesTheSettingsBeforeEachInstallStepAndIgnoresEventsAfterStop) {
    reach(*installer, framework, State::of(InstallerKind::readyToInstall));
    // Both willInstall and willRelaunch ask for the settings to be saved, which gives 2
    // preparations. Only the first changes the state; the relaunch leaves it at installing.
    framework.report(Event::of(EventKind::willInstall));
    framework.report(Event::of(EventKind::willRelaunch));
    EXPECT_EQ(preparations, 2);
    EXPECT_EQ(installer->state().value(), State::of(InstallerKind::installing));

    // Stopping is final: the availability turns false at once, and neither a cancellation nor a
    // report of renewed availability changes anything afterwards.
    installer->stop();
    EXPECT_FALSE(installer->canCheckForUpdates().value());
    framework.report(Event::of(EventKind::cancelled));
    framework.report(Event::availability(true));
    EXPECT_EQ(installer->state().value(), State::of(InstallerKind::installing));
    EXPECT_FALSE(installer->canCheckForUpdates().value());
    EXPECT_FALSE(installer->checkForUpdates());
}

TEST_F(AppUpdateInstallerTests, PlaysTheFrameworksCycleOnTheMainExecutor) {
    // Built without the second argument that the fixture leaves empty, this framework plays a
    // cycle by itself. It is declared before the installer, whose factory refers to it.
    SimulatedUpdateFramework demo(main);
    AppUpdateInstaller shown(
        demo.configuration(), [] { return true; },
        [&](const AppUpdateConfiguration& accepted) { return demo.makeDriver(accepted); });
    EXPECT_TRUE(shown.checkForUpdates());
    // The check returns before the cycle goes on: the offer appears only once the executor has
    // run.
    EXPECT_EQ(shown.state().value(), checkingState);
    main->runUntilIdle();
    EXPECT_EQ(shown.state().value(), State::offeredVersion("1.1.0 (2)"));
}

}  // namespace
}  // namespace nimbrel
