// The sources and diagnostics pages' models against snapshot and report routes that answer when the
// test says, on a hand-run clock: which renewal is stored, the task's restarts and its Bluetooth watch,
// and the diagnostics refresh run's checkpoints.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/DiagnosticsPageModel.h"
#include "app/settings/PermissionsPageModel.h"
#include "app/settings/SourcesPageModel.h"
#include "core/time/ManualTimeSource.h"

namespace nimbrel {
namespace {

using Snapshot = std::vector<SourceCapabilities>;

// Leaves the record's other fields at their defaults. The tests compare whole snapshots, so the
// same helper builds both the answer handed to the model and the value expected back.
Snapshot only(const SourceID& id, CapabilityState state) {
    return {SourceCapabilities{.sourceID = id, .state = state}};
}

// Snapshot requests wait here until the test answers them, in any order.
struct PendingSnapshots {
    // Oldest first, and holding the unanswered requests alone, so an empty queue proves that no
    // renewal is waiting.
    std::deque<std::function<void(Snapshot)>> requests;

    // The closure keeps a pointer to this struct, so the struct must stay in place for as long as
    // a model can ask. The fixtures therefore declare it before their model.
    auto route() {
        return [this](std::function<void(Snapshot)> done) { requests.push_back(std::move(done)); };
    }
    // The index counts the requests still waiting: with two queued, answering 1 leaves the older
    // at 0, and answering 0 moves the younger down to 0. An index past the end throws from at().
    void answer(std::size_t index, Snapshot snapshot) {
        // The request is taken out before it runs, because its callback may ask for another
        // snapshot and append to the deque while it is being worked on.
        auto request = std::move(requests.at(index));
        requests.erase(requests.begin() + static_cast<std::ptrdiff_t>(index));
        request(std::move(snapshot));
    }
};

class SourcesPageModelTest : public ::testing::Test {
protected:
    // The identity's other fields keep their defaults, so two identities made here differ by the
    // coordinator's revision or not at all.
    SourcesReadinessRefreshIdentity identity(std::uint64_t coordinatorRevision = 0) const {
        SourcesReadinessRefreshIdentity value;
        value.coordinatorRevision = coordinatorRevision;
        return value;
    }

    // The model's routes read the members declared above it, and its watch runs on the clock.
    // Keeping the model last means they exist when it is built and are still alive when it is
    // destroyed.
    ManualTimeSource clock;
    PendingSnapshots snapshots;
    BluetoothAuthorizationState systemAuthorization = BluetoothAuthorizationState::authorized;
    // Counts the reads themselves, so a test can tell that the watch ran even when the value it
    // read had not changed.
    int authorizationReads = 0;
    std::shared_ptr<SourcesPageModel> model =
        std::make_shared<SourcesPageModel>(SourcesPageRoutes{.capabilitiesSnapshot = snapshots.route(),
                                                             .bluetoothAuthorization =
                                                                 [this] {
                                                                     ++authorizationReads;
                                                                     return systemAuthorization;
                                                                 }},
                                           clock);
};

// The fault this guards against: a source switched on was read before the coordinator started it and
// stayed "Off" under its switch. The coordinator's applied revision is part of the identity.
TEST_F(SourcesPageModelTest, RenewsTheSnapshotWhenTheCoordinatorHasActedOnAnEdit) {
    model->show(identity(0));
    ASSERT_EQ(snapshots.requests.size(), 1u);
    // Disabled is what a read made before the coordinator acted would return.
    snapshots.answer(0, only(SourceID::focus(), CapabilityState::disabled));

    model->show(identity(0));
    EXPECT_TRUE(snapshots.requests.empty()) << "an equal identity keeps the task";
    // No setting is edited here: the step from revision 0 to 1 alone makes the identity unequal
    // and has to start a renewal.
    model->show(identity(1));
    ASSERT_EQ(snapshots.requests.size(), 1u);
    snapshots.answer(0, only(SourceID::focus(), CapabilityState::active));

    EXPECT_EQ(model->capabilities().value(), only(SourceID::focus(), CapabilityState::active));
}

TEST_F(SourcesPageModelTest, StoresOnlyTheRenewalStartedLastWhateverOrderTheyAnswerIn) {
    model->show(identity());
    // Two renewals now wait: the one from show() at index 0 and this one at index 1.
    model->refreshCapabilities();  // a hub's state changed meanwhile
    snapshots.answer(1, only(SourceID::calendar(), CapabilityState::active));
    // The older renewal answers last. Storing answers by arrival would replace active with this
    // outdated disabled.
    snapshots.answer(0, only(SourceID::calendar(), CapabilityState::disabled));

    EXPECT_EQ(model->capabilities().value(), only(SourceID::calendar(), CapabilityState::active));
}

TEST_F(SourcesPageModelTest, DropsTheTasksRenewalOnceThePageLeftButKeepsOneNotTiedToIt) {
    model->show(identity());
    // The request is already out and its answer still arrives, so the model has to discard it on
    // arrival.
    model->hide();
    snapshots.answer(0, only(SourceID::timer(), CapabilityState::active));
    EXPECT_TRUE(model->capabilities().value().empty());

    // The page is still hidden here. This renewal was not started by show(), so hide() has no hold
    // on it and its answer is stored.
    model->refreshCapabilities();
    snapshots.answer(0, only(SourceID::timer(), CapabilityState::active));
    EXPECT_EQ(model->capabilities().value(), only(SourceID::timer(), CapabilityState::active));
}

TEST_F(SourcesPageModelTest, ARenewalThatOutlivesTheModelWritesNothing) {
    model->show(identity());
    const std::weak_ptr<SourcesPageModel> weak = model;
    // The queued request outlives the test's pointer, so its callback runs with the model already
    // gone.
    model.reset();
    snapshots.answer(0, only(SourceID::timer(), CapabilityState::active));
    EXPECT_TRUE(weak.expired());
}

TEST_F(SourcesPageModelTest, WatchesTheBluetoothAuthorizationEverySecondAndRenewsOnlyOnAChange) {
    model->show(identity());
    // Answering the opening request empties the queue, so a request found later can come only from
    // the watch.
    snapshots.answer(0, {});
    EXPECT_EQ(model->bluetoothAuthorization().value(), BluetoothAuthorizationState::authorized);

    clock.advance(Duration::seconds(1));
    // One read on show() and one at the first tick. The value was the same both times, so the tick
    // asks for no snapshot.
    EXPECT_EQ(authorizationReads, 2);
    EXPECT_TRUE(snapshots.requests.empty());

    systemAuthorization = BluetoothAuthorizationState::denied;
    // The third read finds denied where authorized was stored. The model publishes the new value
    // and asks for a snapshot in the same tick.
    clock.advance(Duration::seconds(1));
    EXPECT_EQ(model->bluetoothAuthorization().value(), BluetoothAuthorizationState::denied);
    ASSERT_EQ(snapshots.requests.size(), 1u);
    snapshots.answer(0, only(SourceID::bluetoothAudio(), CapabilityState::failed));
    EXPECT_EQ(model->capabilities().value(), only(SourceID::bluetoothAudio(), CapabilityState::failed));

    model->hide();
    systemAuthorization = BluetoothAuthorizationState::authorized;
    // Five ticks' worth of time passes with a changed value waiting, yet the count stays at the
    // three reads made while the page was shown.
    clock.advance(Duration::seconds(5));
    EXPECT_EQ(authorizationReads, 3) << "no watch while the page is hidden";
}

// Report and refresh requests wait for the test too.
class DiagnosticsPageModelTest : public ::testing::Test {
protected:
    // Focus is switched on so that the readiness list has an entry beyond the live-status sources
    // and the timer. The model gets the settings through a route that returns their value at the
    // time of the call, so later edits in a test count too.
    DiagnosticsPageModelTest() { settings.focusEnabled = true; }

    void answerSystemState(std::size_t index = 0) {
        auto request = std::move(systemStates.at(index));
        systemStates.erase(systemStates.begin() + static_cast<std::ptrdiff_t>(index));
        request();
    }
    void answerReport(std::size_t index, std::string text) {
        auto request = std::move(reports.at(index));
        reports.erase(reports.begin() + static_cast<std::ptrdiff_t>(index));
        request(std::move(text));
    }
    // Takes one run from its start through all three steps.
    void completeRun(Snapshot snapshot, std::string text) {
        // Each answer lets the run make its next request, so the order is fixed: system state,
        // snapshot, report. Every step takes index 0, so a request left over from an older run
        // must be answered before this is called.
        answerSystemState();
        snapshots.answer(0, std::move(snapshot));
        answerReport(0, std::move(text));
    }

    SourceSettings settings;
    bool safeMode = false;
    std::deque<std::function<void()>> systemStates;
    PendingSnapshots snapshots;
    std::deque<std::function<void(std::string)>> reports;
    // Holds one entry for each report asked for, so it shows both which snapshot a report was
    // built from and that a stopped run asked for none.
    std::vector<Snapshot> reportedWith;
    std::shared_ptr<DiagnosticsPageModel> model = std::make_shared<DiagnosticsPageModel>(DiagnosticsPageRoutes{
        .refreshSystemState = [this](std::function<void()> done) { systemStates.push_back(std::move(done)); },
        .capabilitiesSnapshot = snapshots.route(),
        .report =
            [this](Snapshot snapshot, std::function<void(std::string)> done) {
                reportedWith.push_back(std::move(snapshot));
                reports.push_back(std::move(done));
            },
        .sourceSettings = [this] { return settings; },
        .safeMode = [this] { return safeMode; }});
};

TEST_F(DiagnosticsPageModelTest, OneSnapshotServesTheReportAndTheReadinessList) {
    // The source settings are the key of the page's run: showing the page with changed settings
    // overtakes a run still under way.
    model->show({settings});
    EXPECT_TRUE(model->isRefreshing().value());
    completeRun(only(SourceID::focus(), CapabilityState::needsPermission), "report one");

    // A single entry shows that the report was asked for once, with the very snapshot that the
    // readiness list below is derived from.
    EXPECT_EQ(reportedWith, std::vector<Snapshot>{only(SourceID::focus(), CapabilityState::needsPermission)});
    EXPECT_EQ(model->report().value(), "report one");
    ASSERT_EQ(model->readiness().value().size(), 5u);  // the live-status sources, the timer and Focus
    // Focus is last in the policy's fixed order, and a missing permission sends it to the
    // permissions page.
    EXPECT_EQ(model->readiness().value().back(),
              (SourceReadinessItem{SourceID::focus(), CapabilityState::needsPermission, SettingsTab::permissions}));
    EXPECT_FALSE(model->isRefreshing().value());
}

// A change of the sources section cancels the keyed run; it stops at its next checkpoint without
// writing, and the run that overtook it owns the refreshing flag.
TEST_F(DiagnosticsPageModelTest, ARunOvertakenAtAnyCheckpointWritesNothingAndLeavesTheFlagToTheNewest) {
    model->show({settings});
    answerSystemState();
    // The timer's value does not matter in itself. The edit makes the key differ, so the next
    // show() starts a second run while the first waits for its snapshot.
    settings.timerEnabled = false;
    model->show({settings});

    snapshots.answer(0, {});  // the first run's snapshot arrives after it was overtaken
    EXPECT_TRUE(reportedWith.empty());
    // The first run has ended, but the second still waits for its system state. If the overtaken
    // run cleared the flag, the page would look finished too early.
    EXPECT_TRUE(model->isRefreshing().value());

    completeRun({}, "newest");
    EXPECT_EQ(model->report().value(), "newest");
    EXPECT_FALSE(model->isRefreshing().value());

    // The same is tried one checkpoint later: this run gets as far as waiting for its report
    // before another refresh overtakes it.
    model->refresh();
    answerSystemState();
    snapshots.answer(0, {});
    model->refresh();
    // The overtaken run's report is the one waiting at index 0, because the newer run has not
    // passed its first step.
    answerReport(0, "overtaken at the report");
    EXPECT_EQ(model->report().value(), "newest");
    EXPECT_TRUE(model->isRefreshing().value());
}

TEST_F(DiagnosticsPageModelTest, LeavingThePageStopsTheKeyedRunAndClearsTheFlagButNotTheButtonsRun) {
    model->show({settings});
    model->hide();
    // Hiding cannot recall the request already made. Its answer brings the stopped run to its
    // first checkpoint, where it must end without asking for a snapshot.
    answerSystemState();
    EXPECT_TRUE(snapshots.requests.empty());
    EXPECT_FALSE(model->isRefreshing().value());
    EXPECT_EQ(model->report().value(), "");

    // A run started by refresh() is not tied to the page, so the hide() that follows leaves it to
    // finish all three steps.
    model->refresh();
    model->hide();
    completeRun({}, "from the button");
    EXPECT_EQ(model->report().value(), "from the button");
}

TEST_F(DiagnosticsPageModelTest, InSafeModeTheReportIsMadeAndTheListIsEmpty) {
    safeMode = true;
    model->show({settings});
    // Focus is switched on and reported as failed, which would be listed outside safe mode, so the
    // empty list below is the work of safe mode alone.
    completeRun(only(SourceID::focus(), CapabilityState::failed), "safe");
    EXPECT_EQ(model->report().value(), "safe");
    EXPECT_TRUE(model->readiness().value().empty());
}

// The privacy page's watch starts after the permission centre was read again, reads both values every
// 2 seconds while shown, and nothing once hidden; becoming active reads the authorization at once.
TEST(PermissionsPageModelTest, WatchesEveryTwoSecondsAfterTheCentresRefreshWhileShown) {
    ManualTimeSource clock;
    std::deque<std::function<void()>> refreshes;
    auto authorization = BluetoothAuthorizationState::denied;
    auto focus = CapabilityState::needsPermission;
    int focusReads = 0;
    // The routes capture the locals by reference, so a test step changes what the model reads next
    // by assigning to them. They are declared before the model and outlive it.
    const auto model = std::make_shared<PermissionsPageModel>(
        PermissionsPageRoutes{.refreshPermissions = [&](std::function<void()> done) { refreshes.push_back(done); },
                              .bluetoothAuthorization = [&] { return authorization; },
                              .focusCapability =
                                  [&] {
                                      ++focusReads;
                                      return focus;
                                  }},
        clock);

    model->show();
    // The route would return needsPermission, so disabled is the model's starting value and shows
    // that the route has not been read.
    EXPECT_EQ(model->focusCapability().value(), CapabilityState::disabled) << "nothing before the centre answered";
    refreshes.front()();
    // The callback is removed after it has run, so the size checked at the end counts the requests
    // made since.
    refreshes.pop_front();
    EXPECT_EQ(model->bluetoothAuthorization().value(), BluetoothAuthorizationState::denied);
    EXPECT_EQ(model->focusCapability().value(), CapabilityState::needsPermission);

    focus = CapabilityState::active;
    clock.advance(Duration::seconds(2));
    EXPECT_EQ(model->focusCapability().value(), CapabilityState::active);

    model->hide();
    clock.advance(Duration::seconds(10));
    // One read came when the centre answered and one after 2 seconds. The 10 hidden seconds would
    // have added five more.
    EXPECT_EQ(focusReads, 2);

    authorization = BluetoothAuthorizationState::authorized;
    // The page is still hidden. The authorization is read within this call, while the Focus
    // capability waits until the centre's new refresh is answered, which makes its third read.
    model->applicationBecameActive();
    EXPECT_EQ(model->bluetoothAuthorization().value(), BluetoothAuthorizationState::authorized);
    ASSERT_EQ(refreshes.size(), 1u);
    refreshes.front()();
    EXPECT_EQ(focusReads, 3);
}

}  // namespace
}  // namespace nimbrel
