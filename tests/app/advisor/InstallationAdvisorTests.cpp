/*
 * Runs the installation reminder on a manual clock and records when it comes on screen. Besides
 * the clock and the presenter, the advisor is given Routes, whose callbacks read and write the
 * fixture's fields, so a test sets a field, then sends a signal or moves time, and looks at the
 * presenter. The first attempt comes 900 ms after the start. An unlock begins a series of up to
 * eight attempts, the first at once and the others 250 ms apart. An attempt shows nothing while
 * the session reads as locked or unknown, or while the welcome window is up.
 */
#include "app/advisor/InstallationAdvisor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/time/ManualTimeSource.h"
#include "tests/app/advisor/AdvisorFakes.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

using DiagnosticsExporter::InstallationKind;

using Action = InstallationReminderAction;

class InstallationAdvisorTest : public ::testing::Test {
protected:
    // The callbacks look at the fields when they are called, not when the routes are made, so a
    // value changed after startAdvisor() counts from the advisor's next look. They hold a plain
    // pointer to the fixture, so they must not be called after it is gone.
    InstallationAdvisor::Routes routes() {
        return {
            .installationKind = [this] { return installation; },
            .sessionState = [this] { return signals.reading; },
            .isSuppressed = [this] { return suppressed; },
            .setSuppressed = [this](bool value) { suppressed = value; },
            .observeDistributed =
                [this](DistributedSignal signal, std::function<void()> handler) {
                    // Counts distributed signals only; the workspace and welcome observers are not
                    // in the number.
                    ++observationsMade;
                    return std::make_unique<DistributedSignalObservation>(signals, signal, std::move(handler));
                },
            .observeWorkspace =
                [this](std::function<void(WorkspaceEvent)> observer) { return workspace.add(std::move(observer)); },
            .welcomeIsShowing = [this] { return welcomeShowing; },
            .observeWelcomeClosed =
                [this](std::function<void()> closed) { return welcomeClosed.add(std::move(closed)); },
        };
    }

    void startAdvisor() {
        advisor = std::make_shared<InstallationAdvisor>(time, presenter, routes());
        advisor->start();
    }
    void advanceMs(int milliseconds) { time.advance(Duration::milliseconds(milliseconds)); }
    // Each retry sleeps from the moment the one before it ran, so time passes one pause at a time.
    void advanceInRetrySteps(int steps) {
        for (int step = 0; step < steps; ++step) {
            advanceMs(250);
        }
    }
    void lockScreen() {
        signals.reading.isScreenLocked = true;
        signals.send(DistributedSignal::screenIsLocked);
    }
    void unlockScreen() {
        // The reading changes first because the advisor makes its first attempt inside send();
        // with the old reading that attempt would still find the screen locked.
        signals.reading.isScreenLocked = false;
        signals.send(DistributedSignal::screenIsUnlocked);
    }

    ManualTimeSource time;
    testing_support::RecordingReminderPresenter presenter;
    testing_support::FakeSignalCenter signals;
    ObserverList<void(WorkspaceEvent)> workspace;
    bool welcomeShowing = false;
    ObserverList<void()> welcomeClosed;
    InstallationKind installation = InstallationKind::installedOutsideSystemPrefixes;
    bool suppressed = false;
    int observationsMade = 0;
    // Declared last so that it is released first, while the clock, the presenter and the fields
    // its routes refer to still exist.
    std::shared_ptr<InstallationAdvisor> advisor;
};

// A case departs from the fixture's defaults, installed outside the system prefixes and not
// suppressed, in one value only, so that value alone accounts for the silence.
struct QuietCase {
    std::string name;
    InstallationKind installation;
    bool suppressed;
};

class InstallationAdvisorQuietTest : public InstallationAdvisorTest, public testing::WithParamInterface<QuietCase> {};

TEST_P(InstallationAdvisorQuietTest, ShowsNothingAndObservesNothing) {
    installation = GetParam().installation;
    suppressed = GetParam().suppressed;
    startAdvisor();
    advanceMs(5000);
    EXPECT_EQ(presenter.presentations, 0);
    EXPECT_EQ(observationsMade, 0);
    // With no sleeper left, more time could not bring the reminder either.
    EXPECT_EQ(time.pendingSleeperCount(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Installations, InstallationAdvisorQuietTest,
    testing::Values(QuietCase{"applications", InstallationKind::installedSystemWide, false},
                    QuietCase{"developmentExecutable", InstallationKind::developmentExecutable, false},
                    QuietCase{"suppressedOutside", InstallationKind::installedOutsideSystemPrefixes, true}),
    testing_support::CaseName());

TEST_F(InstallationAdvisorTest, ShowsTheReminderOnceTheDelayPassedInASafeSession) {
    startAdvisor();
    // 899 ms is one short of the delay and the next millisecond completes it, so the two checks
    // pin the limit at exactly 900.
    advanceMs(899);
    EXPECT_EQ(presenter.presentations, 0);
    advanceMs(1);
    EXPECT_EQ(presenter.presentations, 1);
    EXPECT_EQ(observationsMade, 3);
}

// The session reading must say explicitly that the screen is unlocked: an unknown lock state is unsafe.
TEST_F(InstallationAdvisorTest, ASessionWithoutItsLockStateIsUnsafeUntilASignalComesWhenItIsKnown) {
    signals.reading.isScreenLocked = std::nullopt;
    startAdvisor();
    advanceMs(900);
    EXPECT_EQ(presenter.presentations, 0) << "one attempt only";
    // The start brings no retries of its own: another 5 s pass and the count stays at 0.
    advanceMs(5000);
    EXPECT_EQ(presenter.presentations, 0);

    // A changed reading wakes nothing by itself; the advisor looks again when the workspace event
    // comes.
    signals.reading.isScreenLocked = false;
    workspace.notify(WorkspaceEvent::sessionDidBecomeActive);
    EXPECT_EQ(presenter.presentations, 1) << "the first retry runs at once";
}

// The reminder does not open beneath the welcome window: it waits for it to close. A welcome shown over
// the reminder leaves it as it is.
TEST_F(InstallationAdvisorTest, WaitsWhileTheWelcomeWindowIsOnScreenAndComesWhenItCloses) {
    welcomeShowing = true;
    startAdvisor();
    advanceMs(5000);
    EXPECT_EQ(presenter.presentations, 0);

    // The flag is cleared before the notice because the attempt is made inside notify(), with no
    // time passing, and has to find no welcome window.
    welcomeShowing = false;
    welcomeClosed.notify();
    EXPECT_EQ(presenter.presentations, 1);
    welcomeShowing = true;
    // The wake makes the advisor look again under a showing welcome: a visible reminder is neither
    // hidden nor presented a second time.
    workspace.notify(WorkspaceEvent::didWake);
    EXPECT_TRUE(presenter.visible);
    EXPECT_EQ(presenter.presentations, 1);
}

TEST_F(InstallationAdvisorTest, ALockHidesTheWindowAndTheUnlocksRetriesBringItBackWithinTheirSeries) {
    startAdvisor();
    advanceMs(900);
    ASSERT_TRUE(presenter.visible);

    lockScreen();
    EXPECT_FALSE(presenter.visible);
    // The unlock signal arrives while the session still reads as locked for a while.
    signals.reading.isScreenLocked = true;
    // Sent directly, since unlockScreen() would also mark the session as unlocked. This is attempt
    // one, at 0 ms.
    signals.send(DistributedSignal::screenIsUnlocked);
    EXPECT_EQ(presenter.presentations, 1);
    // Attempts two to seven, at 250 to 1500 ms after the signal, all find the session locked.
    advanceInRetrySteps(6);
    EXPECT_EQ(presenter.presentations, 1);
    signals.reading.isScreenLocked = false;
    advanceInRetrySteps(1);  // the eighth and last attempt, 1.75 s after the unlock
    EXPECT_EQ(presenter.presentations, 2);
    EXPECT_TRUE(presenter.visible);

    lockScreen();
    signals.reading.isScreenLocked = true;
    signals.send(DistributedSignal::screenIsUnlocked);
    // The signal made attempt one and these seven steps make two to eight, so the series is spent
    // before the reading changes. The 20 steps after that, 5 s in all, find nothing waiting.
    advanceInRetrySteps(7);
    signals.reading.isScreenLocked = false;
    advanceInRetrySteps(20);
    EXPECT_EQ(presenter.presentations, 2) << "the series ended after eight attempts";
    EXPECT_EQ(time.pendingSleeperCount(), 0U);
}

TEST_F(InstallationAdvisorTest, ALockSignalledWhileTheSessionReadsUnlockedHoldsUntilTheUnlockSignal) {
    startAdvisor();
    // Only the signal tells of this lock, as the reading stays unlocked. The advisor has to
    // remember it through the attempt at 900 ms and through the wake, after which 2000 ms leaves
    // room for a full series of 1.75 s.
    signals.send(DistributedSignal::screenLockUIIsShown);
    advanceMs(900);
    workspace.notify(WorkspaceEvent::didWake);
    advanceMs(2000);
    EXPECT_EQ(presenter.presentations, 0);

    signals.send(DistributedSignal::screenIsUnlocked);
    EXPECT_EQ(presenter.presentations, 1);
}

TEST_F(InstallationAdvisorTest, TheAnswersEndTheReminderForTheRunAndDontShowAgainForGood) {
    startAdvisor();
    advanceMs(900);
    presenter.handler(Action::secondary);
    EXPECT_TRUE(suppressed);
    EXPECT_FALSE(presenter.visible);
    EXPECT_TRUE(advisor->isResolvedForRun());
    unlockScreen();
    EXPECT_EQ(presenter.presentations, 1);

    // Undoes what the secondary answer stored; otherwise the next start would stay quiet, as in
    // the suppressedOutside case.
    suppressed = false;
    advisor->stop();
    advisor->start();
    advanceMs(900);
    ASSERT_EQ(presenter.presentations, 2) << "decided again at the next start";
    presenter.handler(Action::primary);
    EXPECT_FALSE(suppressed);
    EXPECT_FALSE(advisor->isReminderPending());

    advisor->stop();
    advisor->start();
    advanceMs(900);
    presenter.handler(Action::dismissed);
    EXPECT_TRUE(advisor->isResolvedForRun());
    EXPECT_FALSE(suppressed);
}

TEST_F(InstallationAdvisorTest, AHiddenWindowsLateAnswerAndOldObserversDoNothing) {
    startAdvisor();
    advanceMs(900);
    // A copy of the first presentation's handler, so that it can still be called after the window
    // is hidden.
    const auto staleHandler = presenter.handler;
    workspace.notify(WorkspaceEvent::sessionDidResignActive);
    EXPECT_FALSE(presenter.visible);
    staleHandler(Action::secondary);
    EXPECT_FALSE(suppressed);
    EXPECT_TRUE(advisor->isReminderPending());

    // An answer given while the session is unsafe is not taken.
    workspace.notify(WorkspaceEvent::sessionDidBecomeActive);
    ASSERT_TRUE(presenter.visible);
    // The reading changes without a signal, so the advisor learns of it only by looking again when
    // the answer comes. It then drops the answer and hides the window.
    signals.reading.isOnConsole = false;
    presenter.handler(Action::secondary);
    EXPECT_FALSE(suppressed);
    EXPECT_FALSE(presenter.visible);

    // The session is made safe again so that only stop() can account for the silence below. The
    // count of 2 comes from the first start and the return to active.
    signals.reading.isOnConsole = true;
    advisor->stop();
    EXPECT_FALSE(advisor->isReminderPending());
    unlockScreen();
    workspace.notify(WorkspaceEvent::didWake);
    advanceMs(5000);
    EXPECT_EQ(presenter.presentations, 2) << "nothing after stop";
}

}  // namespace
}  // namespace nimbrel
