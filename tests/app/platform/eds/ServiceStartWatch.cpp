/*
 * Records which calls of one connection reach for a bus name that has no owner, by making a
 * private connection the bus's monitor. The constructor asks for each name's present owner,
 * gathers match rules, installs the filter and becomes the monitor, in that order. From then on
 * GDBus's own thread brings what the monitor is shown to `heard`, which has `note` update the
 * records under the mutex. The public readers take the same mutex and answer with copies, so a
 * test may read while messages still come in.
 */
#include "tests/app/platform/eds/ServiceStartWatch.h"

#include <stdexcept>
#include <utility>

namespace nimbrel::testing_support {

namespace {

constexpr const char* busName = "org.freedesktop.DBus";

// Takes over the error: its text is copied before it is freed, so nothing leaks when the exception
// leaves.
void watchCheck(GError* error, const char* what) {
    if (error == nullptr) return;
    const std::string message = std::string(what) + ": " + error->message;
    g_error_free(error);
    throw std::runtime_error(message);
}

std::string watchText(const char* text) {
    return text ? text : "";
}

// The first argument of a message whose arguments start with a string.
std::string firstArgument(GDBusMessage* message) {
    GVariant* body = g_dbus_message_get_body(message);
    if (body == nullptr || !g_variant_is_of_type(body, G_VARIANT_TYPE_TUPLE) || g_variant_n_children(body) == 0)
        return "";
    // The body is borrowed from the message, but the child is a new reference, so its text is
    // copied before that reference is given back. A first argument that is no string reads as "",
    // like a missing one.
    GVariant* first = g_variant_get_child_value(body, 0);
    std::string text = g_variant_is_of_type(first, G_VARIANT_TYPE_STRING) ? g_variant_get_string(first, nullptr) : "";
    g_variant_unref(first);
    return text;
}

}  // namespace

ServiceStartWatch::ServiceStartWatch(const std::string& address, std::vector<std::string> names, std::string sender,
                                     const std::vector<std::string>& members, CallHeard callHeard)
    : sender_(std::move(sender)), callHeard_(std::move(callHeard)) {
    GError* error = nullptr;
    // A connection of its own, not GLib's shared one, since a monitor may no longer send calls.
    // The message bus flag makes GDBus say Hello, which the bus wants before it takes other calls.
    connection_.reset(g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error));
    watchCheck(error, "the monitor's connection");
    GVariantBuilder rules;
    g_variant_builder_init(&rules, G_VARIANT_TYPE("as"));
    for (const std::string& name : names) {
        // Owners are asked for before the connection becomes a monitor, which could not ask;
        // NameOwnerChanged later tells changes alone. The entry made here, for an unowned name
        // too, is also what marks a name as followed in `note`.
        GVariant* reply = g_dbus_connection_call_sync(
            connection_.get(), busName, "/org/freedesktop/DBus", busName, "NameHasOwner",
            g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
        watchCheck(error, "asking for the name's owner");
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
        owned_[name] = owned != FALSE;
        for (const std::string& rule :
             {"type='method_call',destination='" + name + "'",
              "type='method_call',interface='org.freedesktop.DBus',member='StartServiceByName',arg0='" + name + "'",
              "type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged',arg0='" + name + "'"}) {
            g_variant_builder_add(&rules, "s", rule.c_str());
        }
    }
    for (const std::string& member : members) {
        // No destination is named, so a call of the member to a unique name is shown too.
        const std::string rule = "type='method_call',member='" + member + "'";
        g_variant_builder_add(&rules, "s", rule.c_str());
        members_.insert(member);
    }
    g_variant_builder_add(&rules, "s", "type='method_call',destination='org.freedesktop.DBus',member='GetId'");
    // From here on the connection only hears: what it is told goes no further than the filter.
    filter_ = g_dbus_connection_add_filter(connection_.get(), heard, this, nullptr);
    // The filter is in place before this call, so the first message shown is already noted. The
    // reply is a method return, which `heard` lets through; otherwise this call would not get its
    // answer.
    GVariant* reply = g_dbus_connection_call_sync(
        connection_.get(), busName, "/org/freedesktop/DBus", "org.freedesktop.DBus.Monitoring", "BecomeMonitor",
        g_variant_new("(asu)", &rules, 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    watchCheck(error, "becoming the bus's monitor");
    g_variant_unref(reply);
}

ServiceStartWatch::~ServiceStartWatch() {
    g_dbus_connection_remove_filter(connection_.get(), filter_);
    g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
}

std::vector<ServiceStartWatch::StartRequest> ServiceStartWatch::startRequests() const {
    const std::lock_guard lock(mutex_);
    return startRequests_;
}

std::vector<std::chrono::steady_clock::time_point> ServiceStartWatch::calls(const std::string& member,
                                                                            const std::string& argument) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::chrono::steady_clock::time_point> heard;
    for (const Call& call : calls_) {
        if (call.member == member && call.argument == argument) heard.push_back(call.heardAt);
    }
    return heard;
}

unsigned ServiceStartWatch::departures(const std::string& name) const {
    const std::lock_guard lock(mutex_);
    const auto found = departures_.find(name);
    return found == departures_.end() ? 0 : found->second;
}

bool ServiceStartWatch::heardIdAsked() const {
    const std::lock_guard lock(mutex_);
    return idAsked_;
}

std::string ServiceStartWatch::describe() const {
    std::string text;
    // Works on a copy, since `startRequests` takes the mutex itself and one thread cannot take it
    // twice.
    for (const StartRequest& request : startRequests()) {
        text += request.service + " " + request.member + " (owned:";
        for (const std::string& owned : request.ownedThen) {
            text += " " + owned;
        }
        text += ")\n";
    }
    return text;
}

// On GDBus's own thread. Replies (the monitor's own answer among them) go on; every message the monitor
// is shown stops here, so that the connection never answers a call that was not its own.
GDBusMessage* ServiceStartWatch::heard(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) {
    if (!incoming) return message;
    const GDBusMessageType type = g_dbus_message_get_message_type(message);
    if (type != G_DBUS_MESSAGE_TYPE_METHOD_CALL && type != G_DBUS_MESSAGE_TYPE_SIGNAL) return message;
    auto* watch = static_cast<ServiceStartWatch*>(data);
    // `note` has released the mutex when it returns, so the callback may use the public readers
    // without a deadlock.
    const std::optional<Call> call = watch->note(message);
    if (call && watch->callHeard_) watch->callHeard_(call->member, call->argument);
    // A filter owns the message it is given: to drop it, it gives up the reference and returns
    // null.
    g_object_unref(message);
    return nullptr;
}

std::optional<ServiceStartWatch::Call> ServiceStartWatch::note(GDBusMessage* message) {
    const std::string member = watchText(g_dbus_message_get_member(message));
    const std::string destination = watchText(g_dbus_message_get_destination(message));
    const std::lock_guard lock(mutex_);
    if (g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_SIGNAL) {
        if (member != "NameOwnerChanged") return std::nullopt;
        GVariant* body = g_dbus_message_get_body(message);
        const gchar* name = nullptr;
        const gchar* oldOwner = nullptr;
        const gchar* newOwner = nullptr;
        // The type is checked first because g_variant_get needs a body that fits its format; the
        // three pointers then borrow the body's text.
        if (body == nullptr || !g_variant_is_of_type(body, G_VARIANT_TYPE("(sss)"))) return std::nullopt;
        g_variant_get(body, "(&s&s&s)", &name, &oldOwner, &newOwner);
        if (!owned_.contains(name)) return std::nullopt;
        owned_[name] = *newOwner != '\0';
        // A hand-over from ":1.5" to ":1.8" leaves the name owned and is not counted; ":1.5" to ""
        // is one departure.
        if (*oldOwner != '\0' && *newOwner == '\0') ++departures_[name];
        return std::nullopt;
    }
    if (watchText(g_dbus_message_get_sender(message)) != sender_) return std::nullopt;
    if (destination == busName && member == "GetId") {
        idAsked_ = true;
        return std::nullopt;
    }
    // StartServiceByName is addressed to the bus itself, so the service meant is its argument; for
    // other calls it is the destination.
    const std::string name = destination == busName && member == "StartServiceByName" ? firstArgument(message)
                                                                                      : destination;
    std::optional<Call> call;
    if (members_.contains(member)) {
        call = Call{member, firstArgument(message), std::chrono::steady_clock::now()};
        calls_.push_back(*call);
    }
    const auto found = owned_.find(name);
    // A call that may not start its service is refused by the bus, and the caller hears so.
    const bool mayStart = member == "StartServiceByName" ||
                          (g_dbus_message_get_flags(message) & G_DBUS_MESSAGE_FLAGS_NO_AUTO_START) == 0;
    // A followed member's call is answered even when it is no start request: its name may be
    // unknown here, already owned, or barred from starting by the call's flag.
    if (found == owned_.end() || found->second || !mayStart) return call;
    std::set<std::string> ownedThen;
    for (const auto& [service, owned] : owned_) {
        if (owned) ownedThen.insert(service);
    }
    startRequests_.push_back({name, member, std::move(ownedThen), departures_, std::chrono::steady_clock::now()});
    return call;
}

}  // namespace nimbrel::testing_support
