/*
 * Connects to an X server, starting Xvfb first when no display is given, and reports when a window
 * of a given process is mapped. The constructor asks for map events on the root window and looks
 * up the _NET_WM_PID atom; waitForFirstMap then takes events from the connection and lets
 * belongsTo decide whose window each one is. Events queue up between calls, so forgetEarlierMaps
 * belongs before the start of the program to be timed and the wait after it. Only a server started
 * here is ended by the destructor.
 */
#include "bench/startup/X11Display.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nimbrel::bench {

namespace {

constexpr auto serverPatience = std::chrono::seconds(60);

// xcb hands out replies in malloc memory that the caller must release with free, so plain delete
// would be wrong.
template <typename Reply>
struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply<Reply>>;

// Starts Xvfb on a free display and reads the number it chose from its -displayfd pipe.
std::string startServer(pid_t& server) {
    int pipe[2];
    // A plain pipe without close-on-exec, because Xvfb has to inherit the write end under the
    // number given after -displayfd.
    if (::pipe(pipe) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    const std::string fd = std::to_string(pipe[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string argv[] = {"Xvfb", "-displayfd", fd, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"};
    char* pointers[] = {argv[0].data(), argv[1].data(), argv[2].data(), argv[3].data(), argv[4].data(),
                        argv[5].data(), argv[6].data(), argv[7].data(), nullptr};
    const int error = posix_spawnp(&server, "Xvfb", &actions, nullptr, pointers, environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, the read below reports the end of the pipe if Xvfb exits
    // without writing.
    close(pipe[1]);
    if (error != 0) {
        close(pipe[0]);
        throw std::system_error(error, std::generic_category(), "cannot start Xvfb");
    }
    std::string number;
    const auto deadline = Clock::now() + serverPatience;
    char digit = 0;
    while (Clock::now() < deadline) {
        pollfd ready{.fd = pipe[0], .events = POLLIN, .revents = 0};
        if (poll(&ready, 1, 1000) <= 0) continue;
        // One byte at a time up to the newline: "7" and a newline give the display ":7".
        const ssize_t got = read(pipe[0], &digit, 1);
        if (got <= 0 || digit == '\n') break;
        number.push_back(digit);
    }
    close(pipe[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not tell its display");
    return ":" + number;
}

}  // namespace

X11Display::X11Display(std::optional<std::string> existing) {
    name_ = existing ? *existing : startServer(server_);
    connection_ = xcb_connect(name_.c_str(), nullptr);
    // xcb_connect does not return null on failure but a connection in an error state, which still
    // has to be released with xcb_disconnect.
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        if (server_ > 0) kill(server_, SIGTERM);
        throw std::runtime_error("cannot connect to the X server " + name_);
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    // Asks for notices about the root's direct children, which are the top-level windows or the
    // frames a window manager puts around them.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, screen->root, XCB_CW_EVENT_MASK, &mask);
    constexpr std::string_view atom = "_NET_WM_PID";
    // Waiting for this reply also sends the event request above, so the watch is in force once the
    // constructor is done.
    const ReplyPointer<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, atom.size(), atom.data()), nullptr));
    if (reply) pidAtom_ = reply->atom;
}

X11Display::~X11Display() {
    // The connection goes first, then the server. waitpid blocks until Xvfb has ended and leaves
    // no zombie behind.
    xcb_disconnect(connection_);
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

void X11Display::forgetEarlierMaps() {
    // Takes what has already arrived and returns without waiting for more.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
        std::free(event);
}

std::optional<Clock::time_point> X11Display::waitForFirstMap(pid_t pid, Clock::time_point deadline) {
    const int fd = xcb_get_file_descriptor(connection_);
    for (;;) {
        // The queue is emptied before poll, because events that xcb has already read into memory
        // no longer make the socket readable. An event queued before this call is looked at too.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // Taken before belongsTo, whose round trips to the server would otherwise add to the
            // measured time.
            const auto receivedAt = Clock::now();
            // The top bit marks events sent by another client; masking it off leaves the event
            // type.
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
            std::free(event);
            if (mapped && belongsTo(window, pid, 0)) return receivedAt;
        }
        if (xcb_connection_has_error(connection_) != 0) throw std::runtime_error("lost the X server " + name_);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
        // Wakes at least once a second to check the connection and the deadline again.
        poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    }
}

// The window's own _NET_WM_PID, or that of a window inside it: a window manager maps its frame.
bool X11Display::belongsTo(xcb_window_t window, pid_t pid, int depth) {
    const ReplyPointer<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // One 32-bit value is 4 bytes; a missing property has length 0. A window that names another
    // process is refused here without a look at its children.
    if (property && xcb_get_property_value_length(property.get()) == 4) {
        return *static_cast<const uint32_t*>(xcb_get_property_value(property.get())) == static_cast<uint32_t>(pid);
    }
    // The mapped window has depth 0, so the search reaches its children and grandchildren and goes
    // no deeper.
    if (depth >= 2) return false;
    const ReplyPointer<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    // The window may be gone by now; the server then answers with an error and the reply is null.
    if (!tree) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
        if (belongsTo(children[index], pid, depth + 1)) return true;
    }
    return false;
}

}  // namespace nimbrel::bench
