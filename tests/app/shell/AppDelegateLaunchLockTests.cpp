// A launch waits for the launch lock of the user's copies before it checks for them, on the clock and
// without blocking; when another launch keeps the lock too long, it checks without it but does not run
// beside that launch.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/shell/AppDelegate.h"
#include "app/shell/InstanceProtocol.h"
#include "app/shell/RunningCopy.h"
#include "app/shell/SingleInstanceLaunch.h"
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
// longer than that. A launch that keeps it longer is stopped or hung, and may still run once it goes on:
// with no copy running to yield to, this one does not run beside it.
TEST_F(AppDelegateLaunchLockTest, EndsRatherThanRunWhenTheLockStaysTakenAndNoCopyRuns) {
    EXPECT_GT(SingleInstanceLaunch::launchLockTimeout,
              SingleInstanceLaunch::handOverTimeout + Duration::seconds(RunningCopy::buildPatience.count()));
    testing_support::LogCapture log;
    AppDelegate delegate(directory, time, {});
    delegate.applicationDidFinishLaunching();
    const auto timeoutMs = static_cast<int>(SingleInstanceLaunch::launchLockTimeout.wholeSeconds() * 1000);
    advance(timeoutMs - 50);
    EXPECT_TRUE(log.lines().empty());
    advance(50);
    advance(1000);
    EXPECT_FALSE(delegate.isRunning());
    EXPECT_FALSE(listens());
    EXPECT_EQ(log.lines(),
              (std::vector<testing_support::LogLine>{
                  {QtWarningMsg, "com.nimbrel.app.app",
                   "launch lock held by another launch for " +
                       std::to_string(SingleInstanceLaunch::launchLockTimeout.wholeSeconds()) +
                       " s; single-instance rule applied without it"},
                  {QtInfoMsg, "com.nimbrel.app.app",
                   "no copy runs to yield to; ending rather than run beside the launch that holds the lock"}}));
}

}  // namespace
}  // namespace nimbrel
