#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <sys/types.h>
#include <xcb/xcb.h>

namespace nimbrel::bench {

using Clock = std::chrono::steady_clock;

// Watches an X server's root window for mapped windows and tells whose they are by their _NET_WM_PID.
class X11MapWatch {
public:
    // `display` is a name such as ":5".
    explicit X11MapWatch(const std::string& display);
    ~X11MapWatch();
    X11MapWatch(const X11MapWatch&) = delete;
    X11MapWatch& operator=(const X11MapWatch&) = delete;

    // When the first window of `pid` (a top-level window, or one inside a window manager's frame) was
    // mapped; none when the deadline passed first. Windows mapped before the call are not seen.
    std::optional<Clock::time_point> waitForFirstMap(pid_t pid, Clock::time_point deadline);
    // Drops the notifications that arrived since the last wait.
    void forgetEarlierMaps();

private:
    bool belongsTo(xcb_window_t window, pid_t pid, int depth);

    std::string display_;
    xcb_connection_t* connection_ = nullptr;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
};

}  // namespace nimbrel::bench
