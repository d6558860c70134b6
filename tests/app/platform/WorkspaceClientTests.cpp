#include <gtest/gtest.h>

#include "platform/DesktopWorkspaceClient.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

using testing_support::qtApplication;
using testing_support::RecordingWorkspaceClient;

TEST(WorkspaceClient, HandsOnOnlyWellFormedAbsoluteURLs) {
    qtApplication();
    const std::pair<const char*, bool> cases[] = {
        {"https://meet.example.com/abc?x=1", true},
        {"mailto:someone@example.com", true},
        {"nimbreltest://open", true},
        {"", false},
        {"meet.example.com/abc", false},
        {"/etc/passwd", false},
        {"https://exa mple.com", false},
        {"http://[::1", false},
    };
    for (const auto& [url, accepted] : cases) {
        EXPECT_EQ(WorkspaceClient::isAbsoluteURL(url), accepted) << url;
    }
}

TEST(DesktopWorkspaceClient, FindsOpensAndActivatesApplicationsInTheSimulatedSystem) {
    SimulatedSystem system;
    system.update([](SimulatedSystemState& state) { state.applications.installed = {"com.apple.iCal"}; });
    DesktopWorkspaceClient workspace(system);

    EXPECT_FALSE(workspace.isApplicationInstalled("com.apple.Music"));
    workspace.openApplication("com.apple.Music");
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt) << "an application that is not installed stays closed";
    EXPECT_FALSE(workspace.activateApplication("com.apple.iCal"));

    workspace.openApplication("com.apple.iCal");
    EXPECT_EQ(workspace.frontmostApplication(), "com.apple.iCal");
    system.update([](SimulatedSystemState& state) { state.applications.frontmost.reset(); });
    EXPECT_TRUE(workspace.activateApplication("com.apple.iCal"));
    EXPECT_EQ(system.state().applications.frontmost, "com.apple.iCal");
}

TEST(RecordingWorkspaceClient, RecordsEveryRequestInOrder) {
    RecordingWorkspaceClient workspace;
    workspace.installed = {"com.apple.Music"};
    EXPECT_TRUE(workspace.openURL("https://example.com"));
    EXPECT_FALSE(workspace.openURL("not a url"));
    workspace.openApplication("com.apple.Music");
    EXPECT_TRUE(workspace.activateApplication("com.apple.Music"));
    EXPECT_FALSE(workspace.activateApplication("com.spotify.client"));
    workspace.urlHandlerAvailable = false;
    EXPECT_FALSE(workspace.openURL("https://example.com"));

    using Kind = RecordingWorkspaceClient::Request::Kind;
    const std::vector<RecordingWorkspaceClient::Request> expected{
        {Kind::openURL, "https://example.com"},
        {Kind::openURL, "not a url"},
        {Kind::openApplication, "com.apple.Music"},
        {Kind::activateApplication, "com.apple.Music"},
        {Kind::activateApplication, "com.spotify.client"},
        {Kind::openURL, "https://example.com"},
    };
    EXPECT_EQ(workspace.requests, expected);
    EXPECT_EQ(workspace.frontmostApplication(), "com.apple.Music");
}

}  // namespace
}  // namespace nimbrel
