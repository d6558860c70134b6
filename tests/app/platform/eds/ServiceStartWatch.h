#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "platform/gio/GObjectPointer.h"

namespace nimbrel::testing_support {

// Watches a bus as its monitor for the requests of one connection that would start a service while its
// name has no owner: a method call addressed to the name, or StartServiceByName of it. The bus tells a
// monitor every message in the order it handles them, the changes of the names' owners among them, so
// what is seen is what the bus saw.
class ServiceStartWatch {
public:
    // Called with the member and first argument of each call of a member followed, on GDBus's own thread,
    // as the monitor hears the call: the callee has it at the same moment, and has not answered.
    using CallHeard = std::function<void(const std::string& member, const std::string& argument)>;

    // Follows `names` on the bus at `address`, for the requests of the connection named `sender` (a
    // unique name), and its calls of `members` to any name, each told to `callHeard` when given. Throws
    // std::runtime_error when the bus does not take the monitor.
    ServiceStartWatch(const std::string& address, std::vector<std::string> names, std::string sender,
                      const std::vector<std::string>& members = {}, CallHeard callHeard = {});
    ~ServiceStartWatch();
    ServiceStartWatch(const ServiceStartWatch&) = delete;
    ServiceStartWatch& operator=(const ServiceStartWatch&) = delete;

    // A request that would start a service, which of the names followed had an owner when it was made, and
    // how many times each had lost its owner since the watch began.
    struct StartRequest {
        std::string service;
        std::string member;
        std::set<std::string> ownedThen;
        std::map<std::string, unsigned> departuresThen;
        // When the monitor heard it.
        std::chrono::steady_clock::time_point heardAt;
    };
    // Each request seen so far, in the bus's order.
    std::vector<StartRequest> startRequests() const;
    // When the monitor heard the connection call `member`, one of the members followed, with `argument`
    // first (the factory's OpenCalendar of one calendar), in the bus's order.
    std::vector<std::chrono::steady_clock::time_point> calls(const std::string& member,
                                                             const std::string& argument) const;
    // How many times the name followed has lost its owner since the watch began.
    unsigned departures(const std::string& name) const;
    // Each of them as "service member (owned: names)", for a test's message.
    std::string describe() const;
    // Whether the monitor has heard the connection ask the bus for its id (GetId), which a test asks after
    // what it waits for: the bus handles a connection's messages in order, so it has heard all before it.
    bool heardIdAsked() const;

private:
    static GDBusMessage* heard(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data);

    const std::string sender_;
    std::set<std::string> members_;
    const CallHeard callHeard_;
    mutable std::mutex mutex_;
    // Whether each name has an owner, as the bus last said, and how many times it lost it.
    std::map<std::string, bool> owned_;
    std::map<std::string, unsigned> departures_;
    std::vector<StartRequest> startRequests_;
    // Every call of a member followed: the member, its first argument, and when it was heard.
    struct Call {
        std::string member;
        std::string argument;
        std::chrono::steady_clock::time_point heardAt;
    };
    std::vector<Call> calls_;
    // Notes what the message tells; answers the call of a member followed that it is.
    std::optional<Call> note(GDBusMessage* message);
    bool idAsked_ = false;
    GObjectPointer<GDBusConnection> connection_;
    guint filter_ = 0;
};

}  // namespace nimbrel::testing_support
