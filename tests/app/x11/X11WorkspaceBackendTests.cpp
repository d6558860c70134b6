/*
 * Checks which application X11WorkspaceBackend puts in front and which events it tells as the root
 * window's properties change. A test writes a property through the fixture, which returns after Qt
 * has handled the change, so the answer and the collected events can be compared at once. Steps
 * build on each other: an event is expected only where the state differs from the one before. The
 * last test sends such a change through DesktopWorkspaceEventsClient instead.
 */
#include "platform/workspace/X11WorkspaceBackend.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/workspace/DesktopWorkspaceEventsClient.h"
#include "tests/app/x11/X11TestDesktop.h"
#include "tests/support/FakeSleepWakeClient.h"
#include "tests/support/LogCapture.h"

namespace nimbrel {
namespace {

using namespace std::string_view_literals;

// The test plays the window manager: it makes windows and writes the root window's properties.
// Each change is waited for until Qt has handled it: the backend reads the properties as they are when
// it handles their change, so changes that come faster than that are told as one.
class X11WorkspaceBackendTest : public ::testing::Test {
protected:
    X11WorkspaceBackendTest() {
        // Gives each test a known start, desktop 0. The wait lets this change pass before a
        // backend is created, so it is not told as an event.
        desktop.setRootCardinal("_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, 0);
        desktop.waitForQt();
    }

    void activate(std::uint32_t window) { showDesktopProperty("_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, window); }
    void showDesktopProperty(std::string_view property, std::uint32_t type, std::uint32_t value) {
        desktop.setRootCardinal(property, type, value);
        desktop.waitForQt();
    }

    X11TestDesktop desktop;
    // The callbacks write here through the fixture. The clients that call them are locals of the
    // tests, so they are gone before this vector is.
    std::vector<WorkspaceEvent> told;
};

TEST_F(X11WorkspaceBackendTest, TheActiveWindowsClassIsTheApplicationInFront) {
    // WM_CLASS holds the instance, a NUL, the class and a NUL. The sv suffix keeps the inner NUL,
    // at which a plain C string would end.
    const std::uint32_t editor = desktop.createWindow("editor\0Org.example.Editor\0"sv);
    const std::uint32_t secondEditorWindow = desktop.createWindow("prefs\0Org.example.Editor\0"sv);
    const std::uint32_t viewer = desktop.createWindow("viewer\0\0"sv);
    const std::uint32_t classless = desktop.createWindow(""sv);
    // 2000 bytes with no NUL at all, for which the steps below expect no application.
    const std::uint32_t overlong = desktop.createWindow(std::string(2000, 'x'));
    // Set before the backend exists, so its first answer cannot come from a change it was told of.
    activate(viewer);
    const auto backend = X11WorkspaceBackend::create([this](WorkspaceEvent event) { told.push_back(event); });
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->frontmostApplication(), "viewer") << "read at start; an empty class leaves the instance";

    struct Step {
        std::uint32_t window;
        std::optional<std::string> frontmost;
        std::vector<WorkspaceEvent> told;
    };
    // The order matters. The second editor window has the class of the first, so the window
    // changes but the application does not, and nothing is told. From classless on, the answer
    // stays empty through the last two steps, so only the first of the three brings an event.
    const std::vector<Step> steps{
        {editor, "Org.example.Editor", {WorkspaceEvent::applicationActivated}},
        {secondEditorWindow, "Org.example.Editor", {}},
        {XCB_WINDOW_NONE, std::nullopt, {WorkspaceEvent::applicationActivated}},
        {viewer, "viewer", {WorkspaceEvent::applicationActivated}},
        {classless, std::nullopt, {WorkspaceEvent::applicationActivated}},
        {overlong, std::nullopt, {}},
        {0x7fffff, std::nullopt, {}},  // no such window
    };
    // Starts after the setup, so that only what the steps cause can fail the check at the end.
    const testing_support::LogCapture log;
    for (const Step& step : steps) {
        told.clear();
        activate(step.window);
        EXPECT_EQ(backend->frontmostApplication(), step.frontmost) << std::hex << step.window;
        EXPECT_EQ(told, step.told) << std::hex << step.window;
    }
    EXPECT_TRUE(log.lines().empty()) << "the missing window's error is not Qt's to log: "
                                     << log.lines().front().message;
}

TEST_F(X11WorkspaceBackendTest, EachNewDesktopIsASpaceChange) {
    const auto backend = X11WorkspaceBackend::create([this](WorkspaceEvent event) { told.push_back(event); });
    // Three writes, two events: 0 to 2 and 2 to 0 are changes, while writing 2 again is not.
    showDesktopProperty("_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, 2);
    showDesktopProperty("_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, 2);
    showDesktopProperty("_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, 0);
    EXPECT_EQ(told, (std::vector{WorkspaceEvent::activeSpaceChanged, WorkspaceEvent::activeSpaceChanged}));
}

TEST_F(X11WorkspaceBackendTest, TheDesktopWorkspaceReadsTheApplicationInFrontFromX11) {
    const std::uint32_t editor = desktop.createWindow("editor\0Org.example.Editor\0"sv);
    // Declared before the client that is given it, so it is destroyed after that client.
    testing_support::FakeSleepWakeClient sleepWake;
    DesktopWorkspaceEventsClient workspace(DesktopBus::absent(), sleepWake);
    const Subscription observation = workspace.observe([this](WorkspaceEvent event) { told.push_back(event); });
    activate(editor);
    // activate() has already let Qt handle the change, so the event is here without a further
    // wait.
    EXPECT_EQ(told, std::vector{WorkspaceEvent::applicationActivated});
    EXPECT_EQ(workspace.frontmostApplication(), "Org.example.Editor");
    EXPECT_TRUE(workspace.sessionIsActive()) << "no login manager to ask";
}

}  // namespace
}  // namespace nimbrel
