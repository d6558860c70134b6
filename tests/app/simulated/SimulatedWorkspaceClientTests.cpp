/*
 * Checks which requests the workspace client answers from the simulated system and which it passes
 * on to the desktop client behind it. Applications are looked up, opened and activated in the
 * simulated state alone. Links and content types go to the desktop, where a recording client notes
 * each request for the test to read.
 */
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
    system.update([](SimulatedSystemState& state) { state.applications.installed = {"org.gnome.Calendar"}; });
    // Shared with the client under test, so the test can still read what was recorded.
    const auto desktop = std::make_shared<RecordingWorkspaceClient>();
    // Music is installed on the desktop only, so a question passed on by mistake would get a
    // different answer.
    desktop->installed = {"org.gnome.Music"};
    SimulatedWorkspaceClient workspace(system, desktop);

    EXPECT_FALSE(workspace.isApplicationInstalled("org.gnome.Music")) << "the desktop's applications are not asked";
    workspace.openApplication("org.gnome.Music");
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt) << "an application that is not installed stays closed";
    // Calendar is installed but was never opened, and activating does not start it.
    workspace.activateApplication("org.gnome.Calendar");
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt) << "one that does not run stays behind";

    workspace.openApplication("org.gnome.Calendar");
    EXPECT_TRUE(workspace.isApplicationRunning("org.gnome.Calendar"));
    EXPECT_EQ(workspace.frontmostApplication(), "org.gnome.Calendar");
    // Clears the front and leaves Calendar running, which is the state in which activating has an
    // effect.
    system.update([](SimulatedSystemState& state) { state.applications.frontmost.reset(); });
    workspace.activateApplication("org.gnome.Calendar");
    EXPECT_EQ(system.state().applications.frontmost, "org.gnome.Calendar");
    // None of the calls above, the refused ones included, reached the desktop.
    EXPECT_TRUE(desktop->requests.empty());
}

// The simulated system has no links and no content types: the desktop opens them.
TEST(SimulatedWorkspaceClient, HandsLinksAndContentTypesOnToTheDesktop) {
    SimulatedSystem system;
    const auto desktop = std::make_shared<RecordingWorkspaceClient>();
    SimulatedWorkspaceClient workspace(system, desktop);

    EXPECT_TRUE(workspace.openURL("https://meet.example.com/abc"));
    workspace.openDefaultApplication("text/calendar");

    using RequestKind = RecordingWorkspaceClient::Request::Kind;
    // Compares the whole list, so the kind, the argument and the order of both requests have to
    // match, with nothing extra in between.
    EXPECT_EQ(desktop->requests,
              (std::vector<RecordingWorkspaceClient::Request>{{RequestKind::openURL, "https://meet.example.com/abc"},
                                                              {RequestKind::openDefaultApplication, "text/calendar"}}));
}

}  // namespace
}  // namespace nimbrel
