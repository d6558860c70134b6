#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/simulated/SimulatedWorkspaceClient.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

using testing_support::RecordingWorkspaceClient;

TEST(SimulatedWorkspaceClient, FindsOpensAndActivatesTheSimulatedSystemsApplications) {
    SimulatedSystem system;
    system.update([](SimulatedSystemState& state) { state.applications.installed = {"com.apple.iCal"}; });
    const auto desktop = std::make_shared<RecordingWorkspaceClient>();
    desktop->installed = {"com.apple.Music"};
    SimulatedWorkspaceClient workspace(system, desktop);

    EXPECT_FALSE(workspace.isApplicationInstalled("com.apple.Music")) << "the desktop's applications are not asked";
    workspace.openApplication("com.apple.Music");
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt) << "an application that is not installed stays closed";
    workspace.activateApplication("com.apple.iCal");
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt) << "one that does not run stays behind";

    workspace.openApplication("com.apple.iCal");
    EXPECT_TRUE(workspace.isApplicationRunning("com.apple.iCal"));
    EXPECT_EQ(workspace.frontmostApplication(), "com.apple.iCal");
    system.update([](SimulatedSystemState& state) { state.applications.frontmost.reset(); });
    workspace.activateApplication("com.apple.iCal");
    EXPECT_EQ(system.state().applications.frontmost, "com.apple.iCal");
    EXPECT_TRUE(desktop->requests.empty());
}

// The simulated system has no links and no content types: the desktop opens them.
TEST(SimulatedWorkspaceClient, HandsLinksAndContentTypesOnToTheDesktop) {
    SimulatedSystem system;
    const auto desktop = std::make_shared<RecordingWorkspaceClient>();
    SimulatedWorkspaceClient workspace(system, desktop);

    EXPECT_TRUE(workspace.openURL("https://meet.example.com/abc"));
    workspace.openDefaultApplication("text/calendar");

    using Kind = RecordingWorkspaceClient::Request::Kind;
    EXPECT_EQ(desktop->requests,
              (std::vector<RecordingWorkspaceClient::Request>{{Kind::openURL, "https://meet.example.com/abc"},
                                                              {Kind::openDefaultApplication, "text/calendar"}}));
}

}  // namespace
}  // namespace nimbrel
