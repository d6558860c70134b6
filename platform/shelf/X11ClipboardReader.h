#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <xcb/xcb.h>

#include "platform/shelf/ClipboardContent.h"

namespace nimbrel {

// Reads the X server's CLIPBOARD on a thread of its own, over a connection of its own that the thread
// makes: at each change of the clipboard's owner (XFixes selection events) it asks the owner for its
// TARGETS and, when those are permitted to the history, for its "text/uri-list" and its UTF-8 text.
// Each request has one deadline for its whole answer; an answer longer than the monitor's cap (given at
// once or in INCR chunks) is refused at the cap, so no more than the cap is ever read. Changes that
// arrive during a read are merged into one read after it, and only the content of the latest owner is
// delivered.
//
// Requests are asked on a window of the reader's. One left unfinished (late, refused, or dropped at the
// cap) leaves its property as it is, so an INCR transfer is never asked for a chunk it does not want, and
// its window is set aside, untouched: the next request is asked on a fresh window, where no late answer
// or chunk of an earlier one can reach it.
class X11ClipboardReader {
public:
    // Called on the reader's thread with each content read.
    using Delivery = std::function<void(ClipboardContent)>;
    // The windows set aside with unfinished requests that are kept; beyond that the oldest is destroyed.
    static constexpr std::size_t maximumSetAsideWindows = 8;

    // Starts the thread, which connects to the X server `displayName` names; nothing when no thread can be
    // started. A display that cannot be reached, or lacks XFixes, is logged and leaves the reader idle.
    static std::unique_ptr<X11ClipboardReader> start(std::string displayName, std::chrono::milliseconds requestDeadline,
                                                     Delivery delivery);
    // Stops the thread, waking it from any wait, and closes its connection.
    ~X11ClipboardReader();
    X11ClipboardReader(const X11ClipboardReader&) = delete;
    X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

private:
    struct Atoms {
        xcb_atom_t clipboard, targets, incremental, utf8String, utf8Plain, plain, uriList, property;
    };
    using Event = std::unique_ptr<xcb_generic_event_t, void (*)(void*)>;

    X11ClipboardReader(std::string displayName, int wakeDescriptor, std::chrono::milliseconds requestDeadline,
                       Delivery delivery);
    void run();
    // Connects and follows the clipboard's owner; false when the display cannot serve.
    bool connect();
    xcb_window_t makeRequestWindow();
    void setAsideRequestWindow();
    ClipboardContent read(xcb_timestamp_t time);
    // The owner's answer to a conversion to `target`, at most `cap` bytes; none when refused or late.
    std::optional<std::string> convert(xcb_atom_t target, xcb_timestamp_t time, std::size_t cap);
    std::optional<std::string> readIncrementally(std::chrono::steady_clock::time_point deadline, std::size_t cap);
    // The next event the predicate accepts; none at the deadline, at stop or when the connection breaks.
    // Owner changes seen meanwhile are remembered.
    Event waitFor(const std::function<bool(const xcb_generic_event_t&)>& wanted,
                  std::optional<std::chrono::steady_clock::time_point> deadline);
    std::string atomName(xcb_atom_t atom);

    std::string displayName_;
    int wakeDescriptor_;
    std::chrono::milliseconds requestDeadline_;
    Delivery delivery_;
    // The thread's alone, made by `connect`.
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_window_t requestWindow_ = 0;
    std::vector<xcb_window_t> setAsideWindows_;
    Atoms atoms_{};
    std::uint8_t selectionEvent_ = 0;
    bool ownerChanged_ = false;
    xcb_timestamp_t ownerTime_ = XCB_CURRENT_TIME;
    bool stopping_ = false;
    std::unordered_map<xcb_atom_t, std::string> atomNames_;
    std::thread thread_;
};

}  // namespace nimbrel
