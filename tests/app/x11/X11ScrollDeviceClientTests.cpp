/*
 * Writes a libinput driver's properties onto the X server's virtual test pointer and checks what
 * X11ScrollDeviceClient reads from them, also when the properties or the device are missing. The
 * last test sends a wheel turn through Qt to show that the device number in its event is the one
 * the client is asked with. The fixture looks the pointer up by name as it is built, so each test
 * first asserts that it was found.
 */
#include "platform/input/X11ScrollDeviceClient.h"

#include <gtest/gtest.h>

#include <array>

#include <xcb/xinput.h>
#include <QPointingDevice>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include "tests/app/x11/X11TestDesktop.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

// The test pointer of the X server stands for a libinput device: the test writes the driver's
// properties on it.
class X11ScrollDeviceClientTest : public ::testing::Test {
protected:
    void describe(int device, std::array<std::uint8_t, 3> methods, std::uint8_t natural) {
        // xcb sends the items padded to four bytes and copies the padding from the caller's buffer too.
        const std::array<std::uint8_t, 4> methodBytes{methods[0], methods[1], methods[2], 0};
        const std::array<std::uint8_t, 4> naturalBytes{natural, 0, 0, 0};
        // Format 8 with a count of 3: the server stores the three method bytes, and the fourth is
        // only padding.
        xcb_input_xi_change_property(
            desktop.connection(), static_cast<xcb_input_device_id_t>(device), XCB_PROP_MODE_REPLACE, 8,
            desktop.atom(X11ScrollDeviceClient::scrollMethodsProperty), XCB_ATOM_INTEGER, 3, methodBytes.data());
        xcb_input_xi_change_property(
            desktop.connection(), static_cast<xcb_input_device_id_t>(device), XCB_PROP_MODE_REPLACE, 8,
            desktop.atom(X11ScrollDeviceClient::naturalScrollingProperty), XCB_ATOM_INTEGER, 1, naturalBytes.data());
        // Waits until the server has handled both writes, so a read over another connection sees
        // them too.
        desktop.sync();
    }

    X11TestDesktop desktop;
    // Members are initialised in the order of declaration, so this must stay below desktop, whose
    // connection the lookup uses.
    int testPointer = desktop.inputDevice("Virtual core XTEST pointer");
};

TEST_F(X11ScrollDeviceClientTest, ReadsTheDriversScrollMethodsAndNaturalScrolling) {
    ASSERT_GT(testPointer, 0);
    const auto devices = X11ScrollDeviceClient::create();
    ASSERT_NE(devices, nullptr);
    const testing_support::LogCapture log;
    EXPECT_EQ(devices->traits(testPointer), std::nullopt) << "no libinput properties yet";

    describe(testPointer, {1, 1, 0}, 1);
    EXPECT_EQ(devices->traits(testPointer), (ScrollDeviceTraits{.isTouchpad = true, .naturalScrolling = true}));
    // The second method alone still makes a touchpad, while the third alone, further down, does
    // not. Natural scrolling follows its own byte whatever the methods are.
    describe(testPointer, {0, 1, 0}, 0);
    EXPECT_EQ(devices->traits(testPointer), (ScrollDeviceTraits{.isTouchpad = true, .naturalScrolling = false}));
    describe(testPointer, {0, 0, 1}, 1);
    EXPECT_EQ(devices->traits(testPointer), (ScrollDeviceTraits{.isTouchpad = false, .naturalScrolling = true}));

    EXPECT_EQ(devices->traits(4000), std::nullopt) << "no such device";
    EXPECT_EQ(devices->traits(-1), std::nullopt);
    // 1 << 20 is 1048576, too large for the 16 bits of an X device id. Cut to that width it would
    // become 0, which stands for all devices, so it must be refused before it is sent.
    EXPECT_EQ(devices->traits(1 << 20), std::nullopt);
    EXPECT_TRUE(log.lines().empty()) << "the missing device's error is not Qt's to log";
}

// Qt names the X server's own device in its wheel events, which is what the client is asked about.
TEST_F(X11ScrollDeviceClientTest, QtsWheelEventsCarryTheServersDeviceIdentifier) {
    ASSERT_GT(testPointer, 0);
    QWidget window;
    window.setGeometry(0, 0, 300, 300);
    // -2 means that no wheel event has come yet; the filter writes -1 for an event without a
    // device.
    std::int64_t wheelDevice = -2;
    struct WheelWatch : QObject {
        std::int64_t* device;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Wheel) {
                const QPointingDevice* source = static_cast<QWheelEvent*>(event)->pointingDevice();
                *device = source != nullptr ? source->systemId() : -1;
            }
            // False lets the event go on to the window; the watch only looks.
            return false;
        }
    } watch;
    watch.device = &wheelDevice;
    // The watch is declared after the window and so destroyed before it; Qt drops a filter object
    // that is destroyed.
    window.installEventFilter(&watch);
    window.show();
    ASSERT_TRUE(processEventsUntil([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));
    desktop.movePointer(100, 100);
    desktop.waitForQt();
    // X reports a wheel step as a click, and button 5 is a step down.
    desktop.click(5);
    ASSERT_TRUE(processEventsUntil([&] { return wheelDevice != -2; }));
    EXPECT_EQ(wheelDevice, testPointer);
}

}  // namespace
}  // namespace nimbrel
