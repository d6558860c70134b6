#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <QByteArray>

#include "platform/DesktopWorkspaceClient.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingWorkspaceClient.h"
#include "tests/support/ScratchFolder.h"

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

// Points one environment variable elsewhere for the life of the value, then restores it.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const std::filesystem::path& value)
        : name_(name), previous_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, QByteArray::fromStdString(value.string()));
    }
    ~EnvironmentOverride() {
        if (wasSet_) {
            qputenv(name_, previous_);
        } else {
            qunsetenv(name_);
        }
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    const char* name_;
    QByteArray previous_;
    bool wasSet_;
};

// The desktop's calendar is the default application of "text/calendar" in its MIME associations: here a
// desktop entry of our own, in folders that stand in for the user's and the system's.
TEST(DesktopWorkspaceClient, LaunchesTheDesktopsDefaultApplicationOfAContentType) {
    const testing_support::ScratchFolder folder;
    const std::filesystem::path data = folder / "data";
    const std::filesystem::path config = folder / "config";
    const std::filesystem::path launched = folder / "launched";
    std::filesystem::create_directories(data / "applications");
    std::filesystem::create_directories(config);
    std::ofstream(data / "applications" / "nimbrel-test-calendar.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test calendar\nExec=/usr/bin/touch " << launched.string()
        << "\nMimeType=text/calendar;\n";
    std::ofstream(config / "mimeapps.list") << "[Default Applications]\ntext/calendar=nimbrel-test-calendar.desktop\n";
    const EnvironmentOverride dataHome("XDG_DATA_HOME", data);
    const EnvironmentOverride dataDirs("XDG_DATA_DIRS", data);
    const EnvironmentOverride configHome("XDG_CONFIG_HOME", config);
    const EnvironmentOverride configDirs("XDG_CONFIG_DIRS", config);
    SimulatedSystem system;
    DesktopWorkspaceClient workspace(system);

    EXPECT_FALSE(workspace.openDefaultApplication("application/x-nimbrel-unknown"));
    ASSERT_TRUE(workspace.openDefaultApplication("text/calendar"));
    for (int wait = 0; wait < 100 && !std::filesystem::exists(launched); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(std::filesystem::exists(launched));
}

}  // namespace
}  // namespace nimbrel
