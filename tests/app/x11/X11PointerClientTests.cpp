/*
 * Drives X11PointerClient with input faked through the X server's test extension and checks the
 * activity it tells its observers. The input leaves on the desktop's own xcb connection and
 * reaches an observer only while Qt's loop runs, so the tests wait with processEventsUntil before
 * they look at what was collected. Two helpers ask the server itself: one which raw events Qt's
 * connection has selected, one whether a window is shown. The desktop comes before the client in
 * each test, since it brings up the Qt application on the test's server.
 */
#include "platform/input/X11PointerClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QWidget>

#include <xcb/xinput.h>

#include "core/concurrency/ManualExecutor.h"
#include "platform/ClientSet.h"
#include "platform/input/PointerClientChooser.h"
#include "platform/simulated/SimulatedSystem.h"
#include "platform/x11/QtX11Connection.h"
#include "tests/app/x11/X11TestDesktop.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

// The raw event mask Qt's connection has selected on the root window for all master devices.
std::uint32_t selectedRawEvents(const X11TestDesktop& desktop) {
    const QtX11Connection qt = *qtX11Connection();
    // The server answers only with the selections of the connection that asks, so the question
    // goes over Qt's connection; the desktop's own would show nothing of the client's.
    const X11Reply<xcb_input_xi_get_selected_events_reply_t> reply(xcb_input_xi_get_selected_events_reply(
        qt.connection, xcb_input_xi_get_selected_events(qt.connection, desktop.root()), nullptr));
    std::uint32_t bits = 0;
    for (auto masks = xcb_input_xi_get_selected_events_masks_iterator(reply.get()); masks.rem > 0;
         xcb_input_event_mask_next(&masks)) {
        if (masks.data->deviceid == XCB_INPUT_DEVICE_ALL_MASTER && masks.data->mask_len > 0) {
            // Only the first 32-bit word of the mask is read, which holds both events kept below.
            // The mask_len check keeps that read inside the reply.
            bits |= *xcb_input_event_mask_mask(masks.data);
        }
    }
    // Whatever else the connection selects on the root is masked out, so it cannot upset the
    // comparisons with zero.
    return bits & (XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS);
}

TEST(X11PointerClient, TellsMovesAndPressesAnywhereWithTheLocationInGlobalPoints) {
    X11TestDesktop desktop;
    const auto pointer = X11PointerClient::create();
    ASSERT_NE(pointer, nullptr);
    std::vector<PointerActivity> told;
    Subscription observation = pointer->observe([&](const PointerActivity& activity) { told.push_back(activity); });

    desktop.movePointer(200, 150);
    // Only the newest entry is compared, so other moves told on the way do not matter.
    ASSERT_TRUE(processEventsUntil([&] { return !told.empty() && told.back().location == Point{200, 930}; }));
    EXPECT_EQ(told.back().kind, PointerActivity::Kind::moved);
    EXPECT_EQ(pointer->location(), (Point{200, 930})) << "1080 points high: y 150 from the top is 930 from below";

    // Drops the moves, so that the exact comparison below sees the clicks alone.
    told.clear();
    desktop.click(4);  // a wheel turn: no press
    desktop.click(3);
    desktop.click(1);
    // Two entries are enough: the wheel turn went out first, so if it were told as a press it
    // would be among them and the comparison would fail.
    ASSERT_TRUE(processEventsUntil([&] { return told.size() >= 2; }));
    EXPECT_EQ(
        told,
        (std::vector<PointerActivity>{
            {.kind = PointerActivity::Kind::buttonPressed, .button = PointerButton::right, .location = {200, 930}},
            {.kind = PointerActivity::Kind::buttonPressed, .button = PointerButton::left, .location = {200, 930}},
        }));
}

// Whether the server shows the window (it and every window above it are mapped).
bool viewable(const X11TestDesktop& desktop, std::uint32_t window) {
    const X11Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        desktop.connection(), xcb_get_window_attributes(desktop.connection(), window), nullptr));
    // No reply, as for a window that does not exist, counts as not shown, so a wait on this simply
    // goes on.
    return reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

TEST(X11PointerClient, TellsWhetherAPressCameOnOneOfTheProgramsOwnWindows) {
    X11TestDesktop desktop;
    const auto pointer = X11PointerClient::create();
    ASSERT_NE(pointer, nullptr);
    std::vector<PointerActivity> told;
    Subscription observation = pointer->observe([&](const PointerActivity& activity) { told.push_back(activity); });

    // A window of the program's on the desktop; another program's window, which holds a second window of
    // the program's as a tray holds an icon (or a window manager's frame a window).
    QWidget own;
    own.setGeometry(100, 100, 80, 80);
    own.show();
    // Made on the desktop's own connection, so to the server this window belongs to another client
    // than Qt's windows do.
    const std::uint32_t host = xcb_generate_id(desktop.connection());
    xcb_create_window(desktop.connection(), XCB_COPY_FROM_PARENT, host, desktop.root(), 300, 100, 200, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(desktop.connection(), host);
    QWidget held;
    held.setGeometry(0, 0, 40, 40);
    held.show();
    ASSERT_TRUE(processEventsUntil([&] { return viewable(desktop, own.winId()) && viewable(desktop, held.winId()); }));
    // The server unmaps a mapped window, moves it and maps it again, so it shows up inside the
    // host without another map request. Its corner lands at 320, 120 on the root (300 + 20, 100 +
    // 20).
    xcb_reparent_window(desktop.connection(), held.winId(), host, 20, 20);
    desktop.sync();
    ASSERT_TRUE(processEventsUntil([&] { return viewable(desktop, held.winId()); }));

    // The held window covers 320 to 359 across and 120 to 159 down, so 330, 130 hits it while 310,
    // 110 hits only the host around it. The point 800, 600 is outside all three windows.
    const struct {
        const char* where;
        int x;
        int y;
        bool onOwnWindow;
    } presses[] = {
        {"the program's window", 140, 140, true},
        {"another program's window", 310, 110, false},
        {"the program's window held in another program's", 330, 130, true},
        {"the desktop", 800, 600, false},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.where);
        desktop.movePointer(press.x, press.y);
        told.clear();
        desktop.click(1);
        // Moves may still be told between the clear and the press, so the first press is searched
        // for instead of taking the first entry. The search runs anew at each call because the
        // vector grows during the wait.
        const auto pressed = [&] {
            return std::ranges::find(told, PointerActivity::Kind::buttonPressed, &PointerActivity::kind);
        };
        ASSERT_TRUE(processEventsUntil([&] { return pressed() != told.end(); }));
        EXPECT_EQ(pressed()->onOwnWindow, press.onOwnWindow);
    }
    // Destroying a window destroys its children too, so the held window goes back to the root
    // first; otherwise its QWidget would be left with a window that is gone.
    xcb_reparent_window(desktop.connection(), held.winId(), desktop.root(), 0, 0);
    xcb_destroy_window(desktop.connection(), host);
    desktop.sync();
}

TEST(X11PointerClient, SelectsRawEventsOnlyWhileSomeoneObserves) {
    X11TestDesktop desktop;
    const auto pointer = X11PointerClient::create();
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(selectedRawEvents(desktop), 0u);

    Subscription first = pointer->observe([](const PointerActivity&) {});
    Subscription second = pointer->observe([](const PointerActivity&) {});
    // No wait is needed: the selection and this question travel on the same connection, and the
    // server handles them in order.
    EXPECT_NE(selectedRawEvents(desktop), 0u);
    // One observer of two leaving must not deselect for the one that stays; only the last one to
    // go does.
    first.reset();
    EXPECT_NE(selectedRawEvents(desktop), 0u);
    second.reset();
    EXPECT_EQ(selectedRawEvents(desktop), 0u);
}

TEST(X11PointerClient, ASubscriptionMayOutliveTheClient) {
    X11TestDesktop desktop;
    // Declared outside the block so that it is still held when the client is destroyed at the
    // block's end.
    Subscription outliving;
    {
        const auto pointer = X11PointerClient::create();
        ASSERT_NE(pointer, nullptr);
        outliving = pointer->observe([](const PointerActivity&) {});
        EXPECT_NE(selectedRawEvents(desktop), 0u);
    }
    EXPECT_EQ(selectedRawEvents(desktop), 0u) << "the client deselects as it goes";
    // The client is gone by now, so this must not reach into it. The test passes if the call just
    // returns.
    outliving.reset();
}

TEST(X11PointerClient, IsThePointerChosenOnADisplayInEveryRun) {
    X11TestDesktop desktop;
    SimulatedSystem system;
    // A scenario or the demo on a display is hovered and clicked with the person's own hand.
    for (const bool simulatedRun : {false, true}) {
        // Each kind of run gets a fresh set, and both must choose the X11 client even though a
        // simulated system is handed in.
        ClientSet clients(
            {.system = system, .simulatedRun = simulatedRun, .mainExecutor = std::make_shared<ManualExecutor>()});
        EXPECT_NE(clients.obtain<PointerClient>(), nullptr);
        EXPECT_EQ(clients.backends(), (std::vector<std::pair<std::string, std::string>>{{"pointer", "X11"}}))
            << (simulatedRun ? "a run on the simulated system" : "a run on the desktop");
    }
}

}  // namespace
}  // namespace nimbrel
