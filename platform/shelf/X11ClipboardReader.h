#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include <xcb/xcb.h>

#include "platform/shelf/ClipboardContent.h"

namespace nimbrel {

// Reads the X server's CLIPBOARD on a thread of its own, over a connection of its own: at each change
// of the clipboard's owner (XFixes selection events) it asks the owner for its TARGETS and, when those
// are permitted to the history, for its "text/uri-list" and its UTF-8 text. Each request has one
// deadline for its whole answer; an answer longer than the monitor's cap (given at once or in INCR
// chunks) is refused at the cap, so no more than the cap is ever read. Changes that arrive during a
// read are merged into one read after it, and only the content of the latest owner is delivered.
class X11ClipboardReader {
public:
    // Called on the reader's thread with each content read.
    using Delivery = std::function<void(ClipboardContent)>;

    // Nothing when the display cannot be reached or lacks XFixes.
    static std::unique_ptr<X11ClipboardReader> start(std::chrono::milliseconds requestDeadline, Delivery delivery);
    // Stops the thread, waking it from any wait.
    ~X11ClipboardReader();
    X11ClipboardReader(const X11ClipboardReader&) = delete;
    X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

private:
    struct Atoms {
        xcb_atom_t clipboard, targets, incremental, utf8String, utf8Plain, plain, uriList, property;
    };
    using Event = std::unique_ptr<xcb_generic_event_t, void (*)(void*)>;

    X11ClipboardReader(xcb_connection_t* connection, xcb_window_t window, Atoms atoms, std::uint8_t selectionEvent,
                       int wakeDescriptor, std::chrono::milliseconds requestDeadline, Delivery delivery);
    void run();
    ClipboardContent read(xcb_timestamp_t time);
    // The owner's answer to a conversion to `target`, at most `cap` bytes; none when refused or late.
    std::optional<std::string> convert(xcb_atom_t target, xcb_timestamp_t time, std::size_t cap);
    std::optional<std::string> readIncrementally(std::chrono::steady_clock::time_point deadline, std::size_t cap);
    // The next event the predicate accepts; none at the deadline, at stop or when the connection breaks.
    // Owner changes seen meanwhile are remembered.
    Event waitFor(const std::function<bool(const xcb_generic_event_t&)>& wanted,
                  std::optional<std::chrono::steady_clock::time_point> deadline);
    std::string atomName(xcb_atom_t atom);

    xcb_connection_t* connection_;
    xcb_window_t window_;
    Atoms atoms_;
    std::uint8_t selectionEvent_;
    int wakeDescriptor_;
    std::chrono::milliseconds requestDeadline_;
    Delivery delivery_;
    bool ownerChanged_ = false;
    xcb_timestamp_t ownerTime_ = XCB_CURRENT_TIME;
    bool stopping_ = false;
    std::unordered_map<xcb_atom_t, std::string> atomNames_;
    std::thread thread_;
};

}  // namespace nimbrel
