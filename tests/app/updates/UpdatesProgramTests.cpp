#include <gtest/gtest.h>

#include "app/updates/AppUpdateInstaller.h"
#include "app/updates/UpdateChecker.h"
#include "core/events/MessageContent.h"
#include "tests/app/harness/AppEnvironmentHarness.h"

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

}  // namespace
}  // namespace nimbrel
