// A launch waits for the launch lock of the user's copies before it checks for them, on the clock and
// without blocking, and goes on without it when another launch keeps the lock too long.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/shell/AppDelegate.h"
#include "app/shell/InstanceProtocol.h"
#include "core/time/ManualTimeSource.h"
#include "platform/files/FileLock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

class AppDelegateLaunchLockTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::qtApplication();
        ASSERT_TRUE(InstanceProtocol::preparePrivateDirectory(directory));
        otherLaunch = FileLock::open(InstanceProtocol::launchLockPath(directory));
        ASSERT_TRUE(otherLaunch && otherLaunch->tryLock());
    }

    void advance(int milliseconds) {
        for (int step = 0; step < milliseconds / 50; ++step) {
            time.advance(Duration::milliseconds(50));
        }
    }

    bool listens() const {
        return std::filesystem::exists(InstanceProtocol::socketPath(directory, ::getpid()).toStdString());
    }

    testing_support::ScratchFolder folder;
    std::filesystem::path directory = folder / "com.nimbrel.app";
    std::optional<FileLock> otherLaunch;
    ManualTimeSource time;
};

TEST_F(AppDelegateLaunchLockTest, ChecksOnceTheOtherLaunchLetsTheLockGoAndHoldsItUntilItListens) {
    AppDelegate delegate(directory, time, {});
    delegate.applicationDidFinishLaunching();
    advance(1000);
    EXPECT_FALSE(delegate.isRunning());
    EXPECT_FALSE(listens());

    otherLaunch.reset();
    EXPECT_FALSE(delegate.isRunning()) << "the lock is tried on the clock";
    advance(50);
    EXPECT_TRUE(delegate.isRunning());
    EXPECT_TRUE(listens());
    EXPECT_TRUE(FileLock::open(InstanceProtocol::launchLockPath(directory))->tryLock()) << "let go once listening";
}

// The other launch may be waiting the whole hand-over for an older copy's end: the lock is waited for
// longer than that.
TEST_F(AppDelegateLaunchLockTest, AppliesTheRuleWithoutTheLockWhenItStaysTakenPastTheHandOver) {
    EXPECT_GT(AppDelegate::launchLockTimeout, AppDelegate::handOverTimeout);
    testing_support::LogCapture log;
    AppDelegate delegate(directory, time, {});
    delegate.applicationDidFinishLaunching();
    const auto timeoutMs = static_cast<int>(AppDelegate::launchLockTimeout.wholeSeconds() * 1000);
    advance(timeoutMs - 50);
    EXPECT_FALSE(delegate.isRunning());
    advance(50);
    EXPECT_TRUE(delegate.isRunning());
    EXPECT_TRUE(listens());
    EXPECT_EQ(
        log.lines(),
        (std::vector<testing_support::LogLine>{{QtWarningMsg, "com.nimbrel.app.app",
                                                "launch lock held by another launch for " +
                                                    std::to_string(AppDelegate::launchLockTimeout.wholeSeconds()) +
                                                    " s; single-instance rule applied without it"}}));
}

}  // namespace
}  // namespace nimbrel
