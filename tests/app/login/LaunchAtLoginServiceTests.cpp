/*
 * Checks how the launch-at-login service brings the desktop's autostart item in line with the
 * user's wish. reconcile posts the work to the disk executor, the client is called there, and the
 * outcome travels back through the main executor before the recorded wish, the failure flag and
 * the revision change. With manual executors the tests can stop between these stages; the last
 * test runs the same path on a real thread. The counting client shows how many changes reached the
 * desktop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "app/login/LaunchAtLoginService.h"
#include "core/concurrency/ManualExecutor.h"
#include "platform/executors/SerialThreadExecutor.h"
#include "platform/simulated/SimulatedAutostartClient.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/LogCapture.h"

namespace nimbrel {
namespace {

// An autostart entry that counts the desktop's calls and fails them on request.
class CountingAutostartClient final : public AutostartClient {
public:
    bool registered = false;
    bool fail = false;
    int calls = 0;

    bool isRegistered() const override { return registered; }
    std::optional<AutostartError> registerExecutable(const std::filesystem::path&) override { return change(true); }
    std::optional<AutostartError> unregister() override { return change(false); }

private:
    // Counted before the refusal, so failed attempts show in `calls` too, while a refusal leaves
    // `registered` as it was. Reading isRegistered is not counted.
    std::optional<AutostartError> change(bool to) {
        ++calls;
        if (fail) {
            return AutostartError{"refused"};
        }
        registered = to;
        return std::nullopt;
    }
};

struct LaunchAtLoginServiceTest : ::testing::Test {
    // Asks for `desired` and lets the desktop's calls and their outcome run.
    void reconcile(bool desired) {
        service.reconcile(desired);
        settle();
    }
    // Disk first: its work posts the outcome that the main executor then runs. The other way round
    // the outcome would stay queued.
    void settle() {
        disk->runUntilIdle();
        main.runUntilIdle();
    }

    std::shared_ptr<CountingAutostartClient> client = std::make_shared<CountingAutostartClient>();
    std::shared_ptr<ManualExecutor> disk = std::make_shared<ManualExecutor>();
    ManualExecutor main;
    // Declared last, so it is built after the client and executors it takes and is destroyed
    // before them.
    LaunchAtLoginService service{client, std::filesystem::path("/usr/bin/nimbrel"), disk, main};
};

TEST_F(LaunchAtLoginServiceTest, TheSameWishTwiceReachesTheDesktopOnce) {
    EXPECT_EQ(service.state(), AutostartState::disabled);
    reconcile(true);
    EXPECT_EQ(service.state(), AutostartState::enabled);
    reconcile(true);
    EXPECT_EQ(client->calls, 1);
    // The revision moves once for the first wish; the repeated one changes neither it nor the call
    // count.
    EXPECT_EQ(service.stateRevision().value(), 1u);
    reconcile(false);
    EXPECT_EQ(service.state(), AutostartState::disabled);
    EXPECT_EQ(client->calls, 2);
}

TEST_F(LaunchAtLoginServiceTest, TheDesktopIsCalledOffTheMainThreadAndTheOutcomeComesBackToIt) {
    service.reconcile(true);
    EXPECT_EQ(client->calls, 0) << "nothing is written on the main thread";
    disk->runUntilIdle();
    EXPECT_EQ(client->calls, 1);
    EXPECT_EQ(service.lastReconciledDesired(), std::nullopt) << "the outcome waits for the main thread";
    main.runUntilIdle();
    EXPECT_EQ(service.lastReconciledDesired(), true);
    EXPECT_EQ(service.stateRevision().value(), 1u);
}

TEST_F(LaunchAtLoginServiceTest, AFailureIsRecordedLoggedAndTheSameWishTriesAgain) {
    client->fail = true;
    testing_support::LogCapture log;
    reconcile(true);
    EXPECT_TRUE(service.lastReconciliationFailed().value());
    // A failed wish is not recorded as reconciled, and the same wish is tried again below instead
    // of being skipped.
    EXPECT_EQ(service.lastReconciledDesired(), std::nullopt);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines().front().message, "launch-at-login sync failed: refused");
    client->fail = false;
    reconcile(true);
    EXPECT_EQ(client->calls, 2);
    EXPECT_FALSE(service.lastReconciliationFailed().value());
    // One step for the failure and one for the success.
    EXPECT_EQ(service.stateRevision().value(), 2u);
}

TEST_F(LaunchAtLoginServiceTest, AnEntryAlreadyThereNeedsNoCallButCountsAsReconciled) {
    // Set after the service was built, so the service must look at the item itself when asked to
    // reconcile.
    client->registered = true;
    reconcile(true);
    EXPECT_EQ(client->calls, 0);
    EXPECT_EQ(service.stateRevision().value(), 1u);
    EXPECT_EQ(service.lastReconciledDesired(), true);
}

TEST_F(LaunchAtLoginServiceTest, AnOutcomeAfterTheServiceEndedIsDropped) {
    auto ending = std::make_unique<LaunchAtLoginService>(client, std::filesystem::path("/usr/bin/nimbrel"), disk, main);
    ending->reconcile(true);
    disk->runUntilIdle();
    // The service ends between the two stages: the item is changed, and the outcome has not yet
    // run on the main executor.
    ending.reset();
    EXPECT_NO_THROW(main.runUntilIdle());
    EXPECT_EQ(client->calls, 1);
}

TEST(LaunchAtLoginServiceOfAnUnnameableExecutable, IsUnsupportedAndRecordsTheWishWithoutTheDesktop) {
    auto client = std::make_shared<CountingAutostartClient>();
    ManualExecutor main;
    const auto disk = std::make_shared<ManualExecutor>();
    LaunchAtLoginService service(client, std::nullopt, disk, main);
    EXPECT_EQ(service.state(), AutostartState::unsupported);
    service.reconcile(true);
    disk->runUntilIdle();
    main.runUntilIdle();
    // Without a path to register the client is not called, yet the wish still counts as
    // reconciled.
    EXPECT_EQ(client->calls, 0);
    EXPECT_EQ(service.lastReconciledDesired(), true);
}

// The item is changed on the disk's thread while the main thread reads the state, as in a run: the
// simulated item takes both at once (under the thread sanitizer, an access outside its lock is reported).
TEST(LaunchAtLoginServiceOnItsDiskThread, TheMainThreadReadsTheStateWhileTheDiskThreadChangesTheItem) {
    ManualExecutor main;
    LaunchAtLoginService service(std::make_shared<SimulatedAutostartClient>(),
                                 std::filesystem::path("/usr/bin/nimbrel"), std::make_shared<SerialThreadExecutor>(),
                                 main);
    // Each wish differs from the one before, so none is skipped as already reconciled.
    for (const bool desired : {true, false, true, false, true, false, true, false}) {
        service.reconcile(desired);
        ASSERT_TRUE(testing_support::waitUntil([&] { return service.lastReconciledDesired() == desired; },
                                               [&] {
                                                   // Read for its own sake: this runs during the wait,
                                                   // while the disk thread may be changing the item.
                                                   static_cast<void>(service.state());
                                                   return main.runUntilIdle() > 0;
                                               }));
        EXPECT_EQ(service.state(), desired ? AutostartState::enabled : AutostartState::disabled);
    }
}

}  // namespace
}  // namespace nimbrel
