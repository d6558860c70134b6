#include "platform/overlay/X11PanelBackend.h"

#include <vector>

#include <QtGui/qguiapplication_platform.h>
#include <QColor>
#include <QGuiApplication>
#include <QRegion>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "platform/x11/X11Requests.h"

namespace nimbrel {

namespace {

using x11::replyTo;
using x11::settle;

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
    const auto reply = replyTo(xcb_get_geometry_reply, connection, xcb_get_geometry(connection, window));
    return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The child of the root that holds `window`: its window-manager frame, or the window itself.
std::optional<xcb_window_t> topLevelOf(xcb_connection_t* connection, xcb_window_t window) {
    // A tree deeper than this is not one a window manager builds.
    constexpr int maximumDepth = 64;
    for (int depth = 0; depth < maximumDepth; ++depth) {
        const auto tree = replyTo(xcb_query_tree_reply, connection, xcb_query_tree(connection, window));
        if (!tree) {
            return std::nullopt;
        }
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
            return window;
        }
        window = tree->parent;
    }
    return std::nullopt;
}

struct RootRectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool intersects(const RootRectangle& other) const {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
    }
};

// A top-level window's rectangle on the root.
std::optional<RootRectangle> rectangleOf(xcb_connection_t* connection, xcb_window_t window) {
    const auto reply = replyTo(xcb_get_geometry_reply, connection, xcb_get_geometry(connection, window));
    if (!reply) {
        return std::nullopt;
    }
    return RootRectangle{reply->x, reply->y, reply->width, reply->height};
}

bool isFullScreen(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t state = x11::atom(connection, "_NET_WM_STATE");
    const xcb_atom_t fullScreen = x11::atom(connection, "_NET_WM_STATE_FULLSCREEN");
    // A window with more states than this is not one to trust.
    constexpr std::uint32_t maximumStates = 64;
    const auto reply = replyTo(xcb_get_property_reply, connection,
                               xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, maximumStates));
    if (!reply || reply->format != 32 || fullScreen == XCB_ATOM_NONE) {
        return false;
    }
    const auto* const atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int index = 0; index < count; ++index) {
        if (atoms[index] == fullScreen) {
            return true;
        }
    }
    return false;
}

// The rectangles of `region` in the order it keeps them: in bands from top to bottom, each band's from left
// to right.
std::vector<xcb_rectangle_t> rectanglesOf(const QRegion& region) {
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(static_cast<std::size_t>(region.rectCount()));
    for (const QRect& rectangle : region) {
        rectangles.push_back({static_cast<std::int16_t>(rectangle.x()), static_cast<std::int16_t>(rectangle.y()),
                              static_cast<std::uint16_t>(rectangle.width()),
                              static_cast<std::uint16_t>(rectangle.height())});
    }
    return rectangles;
}

}  // namespace

xcb_connection_t* X11PanelBackend::connection() {
    const auto* const application = qGuiApp;
    if (application == nullptr) {
        return nullptr;
    }
    const auto* const x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

std::optional<X11PanelBackend> X11PanelBackend::forWindow(WindowID window) {
    xcb_connection_t* const x11 = connection();
    if (x11 == nullptr || window == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    return X11PanelBackend(x11, window);
}

void X11PanelBackend::setInputRegion(const QRegion& region) const {
    setShape(XCB_SHAPE_SK_INPUT, region);
}

void X11PanelBackend::setVisibleRegion(const QRegion& region) const {
    setShape(XCB_SHAPE_SK_BOUNDING, region);
    // A compositing manager may go on showing a window whose shape became empty as it was (xcompmgr did, its
    // last picture in its last shape). Unmapped and mapped again, the window is read afresh and what it
    // covered is painted again; mapping leaves it in its place in the stack.
    if (region.isEmpty() && isViewable(window_)) {
        xcb_unmap_window(connection_, window_);
        xcb_map_window(connection_, window_);
    }
}

void X11PanelBackend::clear(const QRegion& region) const {
    const std::vector<xcb_rectangle_t> rectangles = rectanglesOf(region);
    const xcb_gcontext_t context = xcb_generate_id(connection_);
    const std::uint32_t clear = 0;
    xcb_create_gc(connection_, context, window_, XCB_GC_FOREGROUND, &clear);
    xcb_poly_fill_rectangle(connection_, window_, context, static_cast<std::uint32_t>(rectangles.size()),
                            rectangles.data());
    xcb_free_gc(connection_, context);
}

void X11PanelBackend::useBackground(const QColor& colour) const {
    // Such a window's pixels are premultiplied ARGB, as Qt's are.
    const std::uint32_t pixel = qPremultiply(colour.rgba());
    settle(connection_, xcb_change_window_attributes_checked(connection_, window_, XCB_CW_BACK_PIXEL, &pixel));
}

void X11PanelBackend::setShape(std::uint8_t kind, const QRegion& region) const {
    const std::vector<xcb_rectangle_t> rectangles = rectanglesOf(region);
    // A region's rectangles come in bands from top to bottom, each band's from left to right, so the
    // server need not sort them. Nothing waits for the server: an error (a window that has gone) reaches
    // Qt's event queue as any other, instead of costing a round trip at every frame of an animation. Qt
    // flushes the connection when its event loop next runs.
    xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_YX_BANDED, window_, 0, 0,
                         static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
}

void X11PanelBackend::makeDockAndAskForNoShadow() const {
    const xcb_atom_t type = x11::atom(connection_, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = x11::atom(connection_, "_NET_WM_WINDOW_TYPE_DOCK");
    if (type != XCB_ATOM_NONE && dock != XCB_ATOM_NONE) {
        settle(connection_, xcb_change_property_checked(connection_, XCB_PROP_MODE_REPLACE, window_, type,
                                                        XCB_ATOM_ATOM, 32, 1, &dock));
    }
    const xcb_atom_t shadow = x11::atom(connection_, "_COMPTON_SHADOW");
    const std::uint32_t none = 0;
    if (shadow != XCB_ATOM_NONE) {
        settle(connection_, xcb_change_property_checked(connection_, XCB_PROP_MODE_REPLACE, window_, shadow,
                                                        XCB_ATOM_CARDINAL, 32, 1, &none));
    }
}

void X11PanelBackend::useScreenColormap() const {
    const auto attributes =
        replyTo(xcb_get_window_attributes_reply, connection_, xcb_get_window_attributes(connection_, window_));
    const xcb_window_t root = rootOf(connection_, window_);
    if (!attributes || root == XCB_WINDOW_NONE) return;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_)); screens.rem > 0;
         xcb_screen_next(&screens)) {
        const xcb_screen_t& screen = *screens.data;
        if (screen.root != root) continue;
        if (attributes->visual != screen.root_visual || attributes->colormap == screen.default_colormap) return;
        const std::uint32_t colormap = screen.default_colormap;
        settle(connection_, xcb_change_window_attributes_checked(connection_, window_, XCB_CW_COLORMAP, &colormap));
        return;
    }
}

X11PanelBackend::WindowID X11PanelBackend::focusedWindow() const {
    const auto reply = replyTo(xcb_get_input_focus_reply, connection_, xcb_get_input_focus(connection_));
    return reply ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
}

void X11PanelBackend::focus(WindowID target) const {
    settle(connection_,
           xcb_set_input_focus_checked(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, target, XCB_CURRENT_TIME));
}

bool X11PanelBackend::isViewable(WindowID window) const {
    const auto reply =
        replyTo(xcb_get_window_attributes_reply, connection_, xcb_get_window_attributes(connection_, window));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

X11PanelBackend::WindowID X11PanelBackend::root() const {
    return rootOf(connection_, window_);
}

void X11PanelBackend::stackBelow(WindowID sibling) const {
    const std::uint32_t values[] = {sibling, XCB_STACK_MODE_BELOW};
    settle(connection_, xcb_configure_window_checked(connection_, window_,
                                                     XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values));
}

std::optional<X11PanelBackend::WindowID> X11PanelBackend::activeWindow() const {
    return x11::activeWindow(connection_, rootOf(connection_, window_));
}

std::optional<X11PanelBackend::WindowID> X11PanelBackend::fullScreenWindowOverPanel() const {
    const auto active = activeWindow();
    if (!active || *active == window_ || !isFullScreen(connection_, *active)) {
        return std::nullopt;
    }
    const auto topLevel = topLevelOf(connection_, *active);
    if (!topLevel || !isViewable(*topLevel)) {
        return std::nullopt;
    }
    const auto panel = rectangleOf(connection_, window_);
    const auto other = rectangleOf(connection_, *topLevel);
    if (!panel || !other || !panel->intersects(*other)) {
        return std::nullopt;
    }
    return *topLevel;
}

}  // namespace nimbrel
