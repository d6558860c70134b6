/*
 * Keeps chosen outgoing D-Bus method calls from leaving the process by means of a message filter
 * on GLib's shared session connection. The filter runs on GDBus's thread and stores a copy of each
 * matching call, while the test's thread counts, reads and finally sends them. Both sides meet in
 * one mutex-guarded state, and its flag only ever goes from holding to not holding, so an object
 * holds calls for a single stretch.
 */
#include "tests/app/platform/eds/BusCallHold.h"

#include <stdexcept>
#include <utility>

namespace nimbrel::testing_support {

BusCallHold::BusCallHold(std::string member) : held_(std::make_shared<Held>()) {
    held_->member = std::move(member);
    GError* error = nullptr;
    connection_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    if (!connection_) {
        const std::string message = std::string("the session bus: ") + (error ? error->message : "");
        g_clear_error(&error);
        throw std::runtime_error(message);
    }
    // The filter gets its own heap-allocated shared_ptr, which GLib deletes through the last
    // argument once the filter is done with it.
    filter_ = g_dbus_connection_add_filter(connection_.get(), sending, new std::shared_ptr<Held>(held_),
                                           [](gpointer data) { delete static_cast<std::shared_ptr<Held>*>(data); });
}

BusCallHold::~BusCallHold() {
    // Releasing first also clears the flag, so a filter run still under way after the removal lets
    // its call pass.
    release();
    g_dbus_connection_remove_filter(connection_.get(), filter_);
}

std::size_t BusCallHold::held() const {
    const std::lock_guard lock(held_->mutex);
    return held_->calls.size();
}

std::vector<std::string> BusCallHold::firstArguments() const {
    const std::lock_guard lock(held_->mutex);
    std::vector<std::string> arguments;
    for (const GObjectPointer<GDBusMessage>& call : held_->calls) {
        GVariant* body = g_dbus_message_get_body(call.get());
        // Calls without arguments, or whose first is not a string, are skipped, so the result can
        // be shorter than held().
        if (body == nullptr || !g_variant_is_of_type(body, G_VARIANT_TYPE_TUPLE) || g_variant_n_children(body) == 0)
            continue;
        GVariant* first = g_variant_get_child_value(body, 0);
        if (g_variant_is_of_type(first, G_VARIANT_TYPE_STRING))
            arguments.emplace_back(g_variant_get_string(first, nullptr));
        g_variant_unref(first);
    }
    return arguments;
}

void BusCallHold::release(const std::optional<std::string>& firstArgument) {
    send([&](GDBusMessage* call) {
        if (firstArgument) g_dbus_message_set_body(call, g_variant_new("(s)", firstArgument->c_str()));
    });
}

void BusCallHold::redirect(const std::string& destination) {
    send([&](GDBusMessage* call) { g_dbus_message_set_destination(call, destination.c_str()); });
}

void BusCallHold::send(const std::function<void(GDBusMessage*)>& change) {
    std::vector<GObjectPointer<GDBusMessage>> releasing;
    {
        // Clearing the flag and taking the calls under one lock leaves no call stranded: each is
        // either in this batch or passes the filter. The sent copies go through that filter again
        // and pass for the same reason.
        const std::lock_guard lock(held_->mutex);
        held_->holding = false;
        releasing.swap(held_->calls);
    }
    for (GObjectPointer<GDBusMessage>& call : releasing) {
        change(call.get());
        g_dbus_connection_send_message(connection_.get(), call.get(), G_DBUS_SEND_MESSAGE_FLAGS_PRESERVE_SERIAL,
                                       nullptr, nullptr);
    }
}

// A call held goes no further: a copy of it, with its serial, waits for the release.
GDBusMessage* BusCallHold::sending(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) {
    Held& held = **static_cast<std::shared_ptr<Held>*>(data);
    if (incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL ||
        g_strcmp0(g_dbus_message_get_member(message), held.member.c_str()) != 0) {
        return message;
    }
    const std::lock_guard lock(held.mutex);
    if (!held.holding) return message;
    // A copy is unlocked, so its body or destination can still be changed before sending.
    GObjectPointer<GDBusMessage> copy{g_dbus_message_copy(message, nullptr)};
    if (!copy) return message;
    held.calls.push_back(std::move(copy));
    // The filter owns the message it was given, and returning null makes GDBus drop it.
    g_object_unref(message);
    return nullptr;
}

}  // namespace nimbrel::testing_support
