#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRect>
#include <QWidget>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "platform/overlay/X11PanelBackend.h"
#include "platform/x11/QtX11Connection.h"
#include "tests/support/QtApplication.h"
#include "tests/support/XvfbServer.h"

namespace nimbrel {

// The rectangle as an outline.
inline QPainterPath outlineOf(const QRect& rectangle) {
    QPainterPath path;
    path.addRect(rectangle);
    return path;
}

// A widget that counts the presses it receives, for telling where a click or a key went.
class PressCounter final : public QWidget {
public:
    explicit PressCounter(QWidget* parent = nullptr, Qt::WindowFlags flags = {}) : QWidget(parent, flags) {}

    int mousePresses = 0;
    int keyPresses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++mousePresses; }
    void keyPressEvent(QKeyEvent*) override { ++keyPresses; }
};

// The panel tests run on the test program's own X server (one per test process), with Qt's xcb platform
// and no window manager; they are skipped, saying why, only when Xvfb cannot start.
class X11Test : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        if (testing_support::qtApplicationOnXvfb(failure) == nullptr) {
            GTEST_SKIP() << "no X server for this test: " << failure;
        }
        connection = X11PanelBackend::connection();
        ASSERT_NE(connection, nullptr);
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }

    // A normal window of this program at `geometry` (Qt's coordinates), shown and mapped.
    static std::unique_ptr<PressCounter> shownWindow(const QRect& geometry) {
        auto window = std::make_unique<PressCounter>();
        window->setGeometry(geometry);
        window->show();
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return window->isVisible(); }));
        return window;
    }

    // The pointer moves to the root position, as the person's hand moves it.
    void moveTo(int x, int y) const {
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, static_cast<std::int16_t>(x),
                            static_cast<std::int16_t>(y), 0);
        xcb_flush(connection);
    }

    // The first button is pressed and released where the pointer is.
    void clickInPlace() const {
        xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_flush(connection);
    }

    // The pointer moves to the root position and clicks its first button, as the person would.
    void click(int x, int y) const {
        moveTo(x, y);
        clickInPlace();
    }

    // A key is pressed and released on the keyboard.
    void typeKey() const {
        constexpr std::uint8_t keycode = 38;
        xcb_test_fake_input(connection, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_flush(connection);
    }

    // How many rectangles make up the window's input region.
    int inputRectangles(xcb_window_t window) const {
        xcb_shape_get_rectangles_reply_t* const reply = xcb_shape_get_rectangles_reply(
            connection, xcb_shape_get_rectangles(connection, window, XCB_SHAPE_SK_INPUT), nullptr);
        const int count = reply != nullptr ? reply->rectangles_len : -1;
        std::free(reply);
        return count;
    }

    // The rectangles of one of the window's shapes (bounding or input), in its own pixels.
    std::vector<QRect> shapeRectangles(xcb_window_t window, xcb_shape_kind_t kind) const {
        xcb_shape_get_rectangles_reply_t* const reply =
            xcb_shape_get_rectangles_reply(connection, xcb_shape_get_rectangles(connection, window, kind), nullptr);
        std::vector<QRect> rectangles;
        if (reply != nullptr) {
            const xcb_rectangle_t* const first = xcb_shape_get_rectangles_rectangles(reply);
            for (std::uint32_t index = 0; index < reply->rectangles_len; ++index) {
                rectangles.emplace_back(first[index].x, first[index].y, first[index].width, first[index].height);
            }
        }
        std::free(reply);
        return rectangles;
    }

    // Whether the window has a bounding shape of its own (else it shows whole).
    bool boundingShaped(xcb_window_t window) const {
        xcb_shape_query_extents_reply_t* const reply =
            xcb_shape_query_extents_reply(connection, xcb_shape_query_extents(connection, window), nullptr);
        const bool shaped = reply != nullptr && reply->bounding_shaped != 0;
        std::free(reply);
        return shaped;
    }

    // What the screen shows in `area` (root coordinates), as the server holds it.
    QImage screenImage(const QRect& area) const { return imageOf(root, area); }

    // What the X server holds of `window` (its own image, under a compositing manager) in `area` of the
    // window, as opaque colours.
    QImage imageOf(xcb_window_t window, const QRect& area) const {
        xcb_get_image_reply_t* const reply = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(area.x()),
                          static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                          static_cast<std::uint16_t>(area.height()), ~0U),
            nullptr);
        if (reply == nullptr) return {};
        const QImage copy = QImage(xcb_get_image_data(reply), area.width(), area.height(), QImage::Format_RGB32).copy();
        std::free(reply);
        return copy;
    }

    // The pixel the X server holds of `window` (its own image, under a compositing manager) at `point` of the
    // window, as the window stores it: with its alpha in a window that has one. Nothing when it cannot be read.
    std::optional<std::uint32_t> pixelOf(xcb_window_t window, QPoint point) const {
        xcb_get_image_reply_t* const reply = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(point.x()),
                          static_cast<std::int16_t>(point.y()), 1, 1, ~0U),
            nullptr);
        std::optional<std::uint32_t> pixel;
        if (reply != nullptr && xcb_get_image_data_length(reply) >= 4) {
            pixel = *reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
        }
        std::free(reply);
        return pixel;
    }

    xcb_window_t focusedWindow() const {
        xcb_get_input_focus_reply_t* const reply =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        const xcb_window_t focus = reply != nullptr ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
        std::free(reply);
        return focus;
    }

    // The active window that the window manager announces on the root; none (0) without one.
    xcb_window_t activeWindow() const {
        xcb_get_property_reply_t* const reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, root, internX11Atom(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0,
                             1),
            nullptr);
        const bool one = reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 4;
        const xcb_window_t active = one ? *static_cast<const xcb_window_t*>(xcb_get_property_value(reply)) : 0;
        std::free(reply);
        return active;
    }

    // The root's children from the bottom of the stack to the top.
    std::vector<xcb_window_t> stackingOrder() const {
        xcb_query_tree_reply_t* const reply =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
        std::vector<xcb_window_t> order;
        if (reply != nullptr) {
            const xcb_window_t* const children = xcb_query_tree_children(reply);
            order.assign(children, children + xcb_query_tree_children_length(reply));
        }
        std::free(reply);
        return order;
    }

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
};

}  // namespace nimbrel
