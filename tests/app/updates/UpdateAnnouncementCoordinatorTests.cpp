/*
 * Checks when a found release is announced on the island, and that it is announced once. The path
 * is offer, then a task on the main executor, then submit; the event counts as announced only when
 * presented is called, which writes the release to the state store. The coordinator reads the
 * mode, the current release and the enabled flag through callbacks, so a test changes the
 * fixture's fields and then runs the executor to see the effect.
 */
#include <gtest/gtest.h>

#include "app/updates/UpdateAnnouncementCoordinator.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/MessageContent.h"
#include "core/time/ManualTimeSource.h"
#include "platform/files/StateStore.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

// The two releases differ only in their build, so the tests show that the build is part of what
// makes a release new: "2.4 (118)" and "2.4 (119)" are announced separately.
const UpdateRelease release118{"2.4", "https://downloads.nimbrel.app/2.4", "118"};
const UpdateRelease release119{"2.4", "https://downloads.nimbrel.app/2.4", "119"};

// The coordinator over a hand-run main executor; the test plays the island store and the checker.
class UpdateAnnouncementTests : public ::testing::Test {
protected:
    // Each call gives a fresh coordinator over the same state store, which is how a test plays a
    // second launch. The callbacks read the fixture's fields at the moment they are asked.
    std::shared_ptr<UpdateAnnouncementCoordinator> make() {
        return UpdateAnnouncementCoordinator::create({
            .main = main,
            .time = time,
            .stateStore = stateStore,
            .mode = [this] { return mode; },
            .submit = [this](HUDEvent event) { submitted.push_back(std::move(event)); },
            .currentRelease = [this] { return current; },
            .isEnabled = [this] { return enabled; },
            .system = OperatingSystemVersion{14, 0, 0},
        });
    }

    // The island shows what was submitted, as the store would after asking the coordinator.
    void showSubmitted() {
        // An offer only queues work, so the executor has to run before there is anything to show.
        main->runUntilIdle();
        // The list is not emptied here. A test that wants an earlier event to stay unshown has to
        // clear it first.
        for (const HUDEvent& event : submitted) {
            if (coordinator->allows(event)) coordinator->presented(event);
        }
    }

    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    ManualTimeSource time;
    testing_support::ScratchFolder folder;
    StateStore stateStore{folder / "defaults.conf", testing_support::localFileWriter()};
    HUDMode mode = HUDMode::compact();
    std::vector<HUDEvent> submitted;
    std::optional<UpdateRelease> current = release119;
    bool enabled = true;
    // Declared last because make() uses the members above it, which must already be built; it is
    // also destroyed before them.
    std::shared_ptr<UpdateAnnouncementCoordinator> coordinator = make();
};

TEST_F(UpdateAnnouncementTests, AnnouncesEachReleaseOnceAcrossLaunches) {
    // Stands for an earlier launch that showed build 118, so offering that release again submits
    // nothing.
    stateStore.setValue(UpdateAnnouncementCoordinator::lastAnnouncedKey, "2.4 (118)");
    current = release118;
    coordinator->offer(release118);
    main->runUntilIdle();
    EXPECT_TRUE(submitted.empty());

    current = release119;
    coordinator->offer(release119);
    showSubmitted();
    ASSERT_EQ(submitted.size(), 1u);
    const HUDEvent& event = submitted.front();
    EXPECT_EQ(event.semanticKey(), "app.update.available.2.4 (119)");
    EXPECT_EQ(std::get<MessageContent>(event.content()).title, "Nimbrel 2.4 is available");
    EXPECT_EQ(event.peekDuration(), Duration::seconds(5));
    // The announcement has no time after which it goes stale.
    EXPECT_FALSE(event.staleAfter());
    ASSERT_EQ(event.actions().size(), 1u);
    EXPECT_TRUE(event.actions().front().isPrimary);
    EXPECT_EQ(event.actions().front().kind, HUDActionKind::openUpdates());
    EXPECT_EQ(stateStore.value(UpdateAnnouncementCoordinator::lastAnnouncedKey).toString(), "2.4 (119)");

    // The new coordinator has no memory of its own; the stored "2.4 (119)" alone keeps it from
    // announcing again, so the count stays at 1.
    const auto nextLaunch = make();
    nextLaunch->offer(release119);
    main->runUntilIdle();
    EXPECT_EQ(submitted.size(), 1u);
}

TEST_F(UpdateAnnouncementTests, WaitsForAnIdleIslandAndForThePauseToEnd) {
    mode = HUDMode::expanded();
    coordinator->offer(release119);
    main->runUntilIdle();
    EXPECT_TRUE(submitted.empty());
    mode = HUDMode::compact();
    // The release offered while the island was expanded was kept, so the change of mode is enough
    // to submit it without a new offer.
    coordinator->modeChanged(mode);
    main->runUntilIdle();
    EXPECT_EQ(submitted.size(), 1u);
    EXPECT_FALSE(stateStore.value(UpdateAnnouncementCoordinator::lastAnnouncedKey).isValid());  // not yet shown

    // Dropped without being shown, so the release is not recorded and may be submitted again
    // later.
    submitted.clear();
    enabled = false;
    // The mode allows an announcement here, so only the enabled flag holds it back.
    coordinator->modeChanged(mode);
    main->runUntilIdle();
    EXPECT_TRUE(submitted.empty());
    enabled = true;
    coordinator->offer(release119);  // the root offers the known release again when the pause ends
    showSubmitted();
    EXPECT_EQ(stateStore.value(UpdateAnnouncementCoordinator::lastAnnouncedKey).toString(), "2.4 (119)");
}

TEST_F(UpdateAnnouncementTests, RefusesReleasesTheCheckerNoLongerReportsOrTheSystemCannotRun) {
    current = release118;
    coordinator->offer(release118);
    // The current release is read again when the queued work runs. By then it is 119, so the
    // offered 118 is dropped.
    current = release119;  // found meanwhile, not yet offered
    main->runUntilIdle();
    EXPECT_TRUE(submitted.empty());
    EXPECT_FALSE(coordinator->allows(coordinator->announcement(release118)));
    // Allowed although it was never offered: the answer depends on the current release and not on
    // the last offer.
    EXPECT_TRUE(coordinator->allows(coordinator->announcement(release119)));

    UpdateRelease demanding = release119;
    // The fixture's system is 14.0.0, below the 15 demanded, so the release is refused even though
    // it is the current one.
    demanding.minimumSystemVersion = "15";
    current = demanding;
    coordinator->offer(demanding);
    main->runUntilIdle();
    EXPECT_TRUE(submitted.empty());
    EXPECT_FALSE(coordinator->allows(coordinator->announcement(demanding)));

    // After stop neither an offer nor an announcement gets through, even for the release that was
    // allowed above.
    coordinator->stop();
    current = release119;
    coordinator->offer(release119);
    main->runUntilIdle();
    EXPECT_TRUE(submitted.empty());
    EXPECT_FALSE(coordinator->allows(coordinator->announcement(release119)));
    // Events other than the coordinator's own announcements pass even now, so the island store can
    // ask about any event without losing the rest.
    EXPECT_TRUE(coordinator->allows(HUDEvent({.id = Uuid::random(),
                                              .sourceID = SourceID::app(),
                                              .kind = HUDKind::appMessage,
                                              .semanticKey = "app.other",
                                              .priority = HUDPriority::normal,
                                              .content = MessageContent{"other"},
                                              .createdAt = time.now(),
                                              .sensitivity = DataSensitivity::publicState})));
}

}  // namespace
}  // namespace nimbrel
