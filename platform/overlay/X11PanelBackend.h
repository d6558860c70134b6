#pragma once

#include <cstdint>
#include <optional>

class QColor;
class QRegion;
struct xcb_connection_t;

namespace nimbrel {

// The X11 requests behind one overlay panel window, on the X connection Qt opened (through Qt's public
// native interface). A window that has gone or a reply that does not come is an absent answer, never an
// error that ends anything: requests with a reply, and the rare ones without, are checked; the shapes,
// set at every frame of an animation, are sent without waiting, their errors left to Qt's event queue.
// Main thread only.
class X11PanelBackend {
public:
    using WindowID = std::uint32_t;

    // The backend of `window`, or nothing when the program does not run on X11.
    static std::optional<X11PanelBackend> forWindow(WindowID window);
    // Qt's X connection; null when the program does not run on X11.
    static xcb_connection_t* connection();

    // The window's input region in its own device pixels (a banded region, as QRegion keeps it): an empty
    // region lets every pointer event through the window. The window stays the same window.
    void setInputRegion(const QRegion& region) const;
    // The part of the window that shows, in its own device pixels (the bounding shape): an empty region
    // shows nothing, and takes no input either, with or without a compositing manager (a shown window is
    // mapped again for it).
    void setVisibleRegion(const QRegion& region) const;
    // Makes the window a dock (`_NET_WM_WINDOW_TYPE_DOCK`) and so asks compositing managers to cast no
    // shadow of it: their configurations commonly leave docks without one. Also sets `_COMPTON_SHADOW` to
    // 0, which compositing managers of that family honour whatever their configuration says.
    void makeDockAndAskForNoShadow() const;
    // Fills `region` of the window, in its own device pixels, with pixel 0: clear in a window with an alpha
    // channel. Nothing waits for the server, as for the shapes.
    void clear(const QRegion& region) const;
    // Gives a window with an alpha channel the background `colour`: the X server fills with it what comes to
    // show of the window (all it shows as it is mapped, what its shape adds) before the window paints there.
    // Without a background the server leaves there what the window's image held, which under a compositing
    // manager is, from the window's mapping on, a copy of what the screen showed beneath the window then.
    void useBackground(const QColor& colour) const;
    // Gives the window its screen's default colormap when it has the screen's own visual. Qt makes a
    // colormap for each window it creates, and with a colormap of its own a window covers its whole
    // rectangle on screen (black where it draws nothing), whatever its visible region says.
    void useScreenColormap() const;
    // The window that has the keyboard focus: a window, or 0 (none) or 1 (the pointer's window).
    WindowID focusedWindow() const;
    // Gives the keyboard focus to `target` (0 or 1 as above); the focus falls to the pointer's window
    // when the target goes.
    void focus(WindowID target) const;
    bool isViewable(WindowID window) const;
    // The root window of the window's screen; 0 when it cannot be read.
    WindowID root() const;
    // Puts the panel directly beneath `sibling`, a top-level window.
    void stackBelow(WindowID sibling) const;
    // The top-level window (the window manager's frame, or the window itself) of the active window when
    // the active window is full-screen and overlaps the panel; nothing otherwise.
    std::optional<WindowID> fullScreenWindowOverPanel() const;
    // The active window as the window manager announces it; nothing without one.
    std::optional<WindowID> activeWindow() const;
    WindowID window() const { return window_; }

    // The pointer's window as a focus target.
    static constexpr WindowID pointerRoot = 1;

private:
    X11PanelBackend(xcb_connection_t* connection, WindowID window) : connection_(connection), window_(window) {}

    // Sets the window's shape of `kind` (bounding or input) to `region`.
    void setShape(std::uint8_t kind, const QRegion& region) const;

    xcb_connection_t* connection_;
    WindowID window_;
};

}  // namespace nimbrel
