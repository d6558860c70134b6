#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "platform/gio/GObjectPointer.h"

namespace nimbrel::testing_support {

// Holds back the calls of one method that this process makes over GLib's shared connection to the session
// bus (the one the store's libraries use) from its making until it is released: the callee has not heard
// of a held call, and its caller waits for the answer. Released, each is sent as it was, with its serial,
// so that the callee's answer reaches the caller that waits for it.
class BusCallHold {
public:
    // Holds the calls of `member` from now on. Throws std::runtime_error when the bus cannot be reached.
    explicit BusCallHold(std::string member);
    // Releases what it holds.
    ~BusCallHold();
    BusCallHold(const BusCallHold&) = delete;
    BusCallHold& operator=(const BusCallHold&) = delete;

    // How many calls it holds now.
    std::size_t held() const;
    // The first argument of each call it holds, when it is a string, in the order they were made.
    std::vector<std::string> firstArguments() const;
    // Sends the calls held, each with its first argument (a string) replaced by `firstArgument` when given,
    // and holds no more from now on.
    void release(const std::optional<std::string>& firstArgument = std::nullopt);
    // Sends the calls held to `destination` (a bus name) in place of the callee they were for, and holds no
    // more from now on.
    void redirect(const std::string& destination);

private:
    // What the filter shares with the hold; the filter may still run after its removal, so it holds its own.
    struct Held {
        std::string member;
        std::mutex mutex;
        bool holding = true;
        std::vector<GObjectPointer<GDBusMessage>> calls;
    };
    // Sends the calls held, each as `change` leaves it, and holds no more from now on.
    void send(const std::function<void(GDBusMessage*)>& change);
    // On GDBus's own thread.
    static GDBusMessage* sending(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data);

    std::shared_ptr<Held> held_;
    GObjectPointer<GDBusConnection> connection_;
    guint filter_ = 0;
};

}  // namespace nimbrel::testing_support
