#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QDBusConnection>

#include "platform/workspace/DesktopWorkspaceClient.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/FakeWorkspaceEventsClient.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingWorkspaceClient.h"
#include "tests/support/TestDesktop.h"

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

TEST(RecordingWorkspaceClient, RecordsEveryRequestInOrder) {
    RecordingWorkspaceClient workspace;
    workspace.installed = {"org.gnome.Music"};
    EXPECT_TRUE(workspace.openURL("https://example.com"));
    EXPECT_FALSE(workspace.openURL("not a url"));
    workspace.openApplication("org.gnome.Music");
    workspace.frontmost.reset();
    workspace.activateApplication("com.spotify.Client");
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt) << "only a running application comes forward";
    workspace.activateApplication("org.gnome.Music");
    workspace.urlHandlerAvailable = false;
    EXPECT_FALSE(workspace.openURL("https://example.com"));

    using Kind = RecordingWorkspaceClient::Request::Kind;
    const std::vector<RecordingWorkspaceClient::Request> expected{
        {Kind::openURL, "https://example.com"},         {Kind::openURL, "not a url"},
        {Kind::openApplication, "org.gnome.Music"},     {Kind::activateApplication, "com.spotify.Client"},
        {Kind::activateApplication, "org.gnome.Music"}, {Kind::openURL, "https://example.com"},
    };
    EXPECT_EQ(workspace.requests, expected);
    EXPECT_EQ(workspace.frontmostApplication(), "org.gnome.Music");
}

// A desktop of the test process's own, made before its first test (GIO reads it once), and a session bus
// where running applications own their names.
const testing_support::ProcessDesktop& desktop = testing_support::addProcessDesktop([](const auto& made) {
    made.install("nimbrel-test-calendar", "MimeType=text/calendar;");
    made.install("org.example.Editor");
    made.install("org.example.Tweaks", "Categories=Settings;");
    made.install("org.example.Panel", "Categories=GTK;Settings;DesktopSettings;");
    made.install("org.example.Player", "Categories=AudioVideo;Player;");
    made.install("org.example.Radio", "Categories=Network;Audio");
    made.install("org.example.Viewer", "MimeType=image/png;video/webm;");
    made.install("org.example.Sounds", "Categories=Utility;AudioVideoEditing;\nMimeType=text/x-audio;");
    std::ofstream(made.config() / "mimeapps.list")
        << "[Default Applications]\ntext/calendar=nimbrel-test-calendar.desktop\n";
});

class DesktopWorkspaceClientTest : public testing::Test {
protected:
    static void SetUpTestSuite() { qtApplication(); }

    DesktopWorkspaceClientTest() { desktop->clearLaunches(); }

    static bool launched(const std::string& identifier) { return desktop->launched(identifier); }

    testing_support::PrivateBus bus;
    std::shared_ptr<testing_support::FakeWorkspaceEventsClient> events =
        std::make_shared<testing_support::FakeWorkspaceEventsClient>();
    DesktopWorkspaceClient workspace{DesktopBus::settledOn(bus.connect(QStringLiteral("workspace"))), events};
};

// The desktop's calendar is the default application of "text/calendar" in its MIME associations.
TEST_F(DesktopWorkspaceClientTest, LaunchesTheDesktopsDefaultApplicationOfAContentType) {
    EXPECT_FALSE(workspace.openDefaultApplication("application/x-nimbrel-unknown"));
    ASSERT_TRUE(workspace.openDefaultApplication("text/calendar"));
    EXPECT_TRUE(launched("nimbrel-test-calendar"));
}

TEST_F(DesktopWorkspaceClientTest, FindsAndOpensTheDesktopsApplicationsByTheirEntries) {
    EXPECT_TRUE(workspace.isApplicationInstalled("org.example.Editor"));
    for (const std::string& absent :
         {std::string("org.example.Missing"), std::string(), std::string("../applications/org.example.Editor"),
          std::string("org.example.Editor\0x", 20)}) {
        EXPECT_FALSE(workspace.isApplicationInstalled(absent)) << absent;
        workspace.openApplication(absent);
    }
    workspace.openApplication("org.example.Editor");
    EXPECT_TRUE(launched("org.example.Editor"));
}

// A player's entry says so by its categories or by the types it opens; no other entry passes for one.
TEST_F(DesktopWorkspaceClientTest, AMediaApplicationIsOneWhoseEntryFilesItAsPlayingSoundOrVideo) {
    const std::pair<const char*, bool> cases[] = {
        {"org.example.Player", true},   {"org.example.Radio", true},   {"org.example.Viewer", true},
        {"org.example.Sounds", false},  {"org.example.Editor", false}, {"nimbrel-test-calendar", false},
        {"org.example.Missing", false},
    };
    for (const auto& [identifier, media] : cases) {
        EXPECT_EQ(workspace.isMediaApplication(identifier), media) << identifier;
    }
}

// Without one of the known control centres, the settings application is the entry filed under both
// "Settings" and "DesktopSettings".
TEST_F(DesktopWorkspaceClientTest, TheSettingsApplicationIsTheEntryFiledAsTheDesktopsSettings) {
    EXPECT_EQ(workspace.settingsApplication(), "org.example.Panel");
}

// An application runs while it owns its identifier on the session bus; only a running one is activated.
// The bus is never waited for: what it says arrives on the event loop, so right after the editor takes
// its name the workspace does not know it yet, and an activation waits for the bus's answer.
TEST_F(DesktopWorkspaceClientTest, AnApplicationRunsWhileItOwnsItsNameAndOnlyThenIsActivated) {
    QDBusConnection editor = bus.connect(QStringLiteral("editor"));
    ASSERT_TRUE(editor.registerService(QStringLiteral("org.example.Editor")));
    workspace.activateApplication("org.example.Editor");
    EXPECT_FALSE(workspace.isApplicationRunning("org.example.Editor")) << "the bus has not answered yet";
    EXPECT_TRUE(launched("org.example.Editor")) << "activated once the bus answered";
    EXPECT_TRUE(workspace.isApplicationRunning("org.example.Editor"));
    EXPECT_FALSE(workspace.isApplicationRunning("not a bus name"));

    ASSERT_TRUE(editor.unregisterService(QStringLiteral("org.example.Editor")));
    EXPECT_TRUE(
        testing_support::processEventsUntil([&] { return !workspace.isApplicationRunning("org.example.Editor"); }));
    workspace.activateApplication("org.example.Editor");
    // Launches start in order: an application launched after the activation shows whether the editor was
    // launched too.
    workspace.openApplication("org.example.Tweaks");
    ASSERT_TRUE(launched("org.example.Tweaks"));
    EXPECT_FALSE(std::filesystem::exists(desktop->launches() / "org.example.Editor"))
        << "one that does not run stays behind";

    events->frontmost = "org.example.Editor";
    EXPECT_EQ(workspace.frontmostApplication(), "org.example.Editor") << "the one the workspace's events name";
}

// Past the most applications followed, an activation still asks the bus, for itself alone.
TEST_F(DesktopWorkspaceClientTest, PastTheMostFollowedAnActivationAsksTheBus) {
    for (std::size_t other = 0; other < DesktopWorkspaceClient::maximumFollowedApplications; ++other) {
        EXPECT_FALSE(workspace.isApplicationRunning("org.example.Other" + std::to_string(other)));
    }
    QDBusConnection editor = bus.connect(QStringLiteral("editor"));
    ASSERT_TRUE(editor.registerService(QStringLiteral("org.example.Editor")));
    workspace.activateApplication("org.example.Editor");
    EXPECT_TRUE(launched("org.example.Editor"));
    EXPECT_FALSE(workspace.isApplicationRunning("org.example.Editor")) << "not followed";
}

}  // namespace
}  // namespace nimbrel
