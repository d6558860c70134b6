#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QColor>
#include <QRect>
#include <QSize>

#include <xcb/xcb.h>

namespace nimbrel {

// The tests' own X server (testing_support::ownXvfbDisplay), with Qt on it, and a second connection of the test's own
// that plays the window manager and the user's hands: it sets root window properties, makes windows and sends input
// through the test extension.
class X11TestDesktop {
public:
    X11TestDesktop();
    ~X11TestDesktop();
    X11TestDesktop(const X11TestDesktop&) = delete;
    X11TestDesktop& operator=(const X11TestDesktop&) = delete;

    xcb_connection_t* connection() const { return connection_; }
    std::uint32_t root() const { return root_; }
    std::uint32_t atom(std::string_view name) const;

    void movePointer(int x, int y);
    void click(std::uint8_t button);
    // Presses the keys in order, then lets them go in the reverse order.
    void pressKeys(std::initializer_list<std::uint8_t> keycodes);
    // A window with the given WM_CLASS value (its bytes as they stand, NULs included).
    std::uint32_t createWindow(std::string_view wmClass);
    // Asks the window manager to activate `window`, as a task bar asks when the person picks it there.
    void askToActivate(std::uint32_t window);
    void setRootCardinal(std::string_view property, std::uint32_t type, std::uint32_t value);
    // A pixmap of this connection's, `size` pixels of `depth` (the root's when 0), filled band by band
    // with the colours given, named by the root's `property` as a wallpaper setter names its picture.
    std::uint32_t publishWallpaper(const std::vector<std::pair<QRect, QColor>>& bands,
                                   std::string_view property = "_XROOTPMAP_ID", QSize size = {1920, 1080},
                                   std::uint8_t depth = 0);
    // The input device of that name, or -1.
    int inputDevice(std::string_view name) const;
    void sync() const;
    // Returns once Qt's main loop has handled every event the server sent it before this call.
    void waitForQt();

private:
    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::uint32_t markAtom_;
    std::uint32_t marks_ = 0;
};

}  // namespace nimbrel
