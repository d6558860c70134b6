#pragma once

#include <memory>
#include <optional>
#include <string>

#include <sys/types.h>
#include <xcb/xcb.h>

#include "bench/startup/ChildProcess.h"

namespace nimbrel::bench {

// The X server the benchmark's windows map on: a private Xvfb of its own, or the one DISPLAY names.
// It watches the root window for mapped windows and tells whose they are by their _NET_WM_PID.
class X11Display {
public:
    // Starts Xvfb unless `existing` names a display.
    explicit X11Display(std::optional<std::string> existing);
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    // ":<number>", for a program's DISPLAY.
    const std::string& name() const { return name_; }
    // When the first window of `pid` (a top-level window, or one inside a window manager's frame) was
    // mapped; none when the deadline passed first. Windows mapped before the call are not seen.
    std::optional<Clock::time_point> waitForFirstMap(pid_t pid, Clock::time_point deadline);
    // Drops the notifications that arrived since the last wait.
    void forgetEarlierMaps();

private:
    bool belongsTo(xcb_window_t window, pid_t pid, int depth);

    pid_t server_ = -1;
    std::string name_;
    xcb_connection_t* connection_ = nullptr;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
};

}  // namespace nimbrel::bench
