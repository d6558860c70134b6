#pragma once

#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

// Every function of GIO and of GLib's object system that the program calls, each named once. GLib itself
// is linked (Qt's event loop maps it anyway); these two are opened at their first use, so that a run that
// never reads an application entry nor reaches the calendar store does not map them and what they bring.
#define NIMBREL_GIO_FUNCTIONS(X)              \
    X(g_app_info_get_all)                     \
    X(g_app_info_get_default_for_type)        \
    X(g_app_info_get_id)                      \
    X(g_app_info_get_name)                    \
    X(g_app_info_get_type)                    \
    X(g_app_info_launch)                      \
    X(g_app_info_should_show)                 \
    X(g_bus_get)                              \
    X(g_bus_get_finish)                       \
    X(g_bus_unwatch_name)                     \
    X(g_bus_watch_name_on_connection)         \
    X(g_cancellable_cancel)                   \
    X(g_cancellable_new)                      \
    X(g_dbus_address_get_for_bus_sync)        \
    X(g_dbus_connection_add_filter)           \
    X(g_dbus_connection_call)                 \
    X(g_dbus_connection_call_finish)          \
    X(g_dbus_connection_call_sync)            \
    X(g_dbus_connection_flush_sync)           \
    X(g_dbus_connection_get_type)             \
    X(g_dbus_connection_new_for_address_sync) \
    X(g_dbus_connection_remove_filter)        \
    X(g_dbus_connection_set_exit_on_close)    \
    X(g_dbus_message_copy)                    \
    X(g_dbus_message_get_destination)         \
    X(g_dbus_message_get_flags)               \
    X(g_dbus_message_get_member)              \
    X(g_dbus_message_get_message_type)        \
    X(g_dbus_message_set_flags)               \
    X(g_dbus_proxy_get_name_owner)            \
    X(g_desktop_app_info_get_categories)      \
    X(g_desktop_app_info_get_is_hidden)       \
    X(g_desktop_app_info_get_string)          \
    X(g_desktop_app_info_get_type)            \
    X(g_desktop_app_info_has_key)             \
    X(g_desktop_app_info_new)                 \
    X(g_desktop_app_info_new_from_keyfile)    \
    X(g_io_error_quark)                       \
    X(g_object_ref)                           \
    X(g_object_unref)                         \
    X(g_settings_get_boolean)                 \
    X(g_settings_new_full)                    \
    X(g_settings_schema_has_key)              \
    X(g_settings_schema_source_get_default)   \
    X(g_settings_schema_source_lookup)        \
    X(g_settings_schema_unref)                \
    X(g_signal_connect_data)                  \
    X(g_signal_handlers_disconnect_matched)   \
    X(g_type_check_instance_cast)             \
    X(g_type_check_instance_is_a)

namespace nimbrel {

// A pointer to each of those functions, typed from GLib's own declarations: callers write
// `gio.g_object_unref(object)`. GLib's cast, type-check and signal macros call into the object system
// directly, so the helpers below stand in for them.
struct GioFunctions {
#define NIMBREL_GIO_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
    NIMBREL_GIO_FUNCTIONS(NIMBREL_GIO_FUNCTION_POINTER)
#undef NIMBREL_GIO_FUNCTION_POINTER

    // Points each of them at its symbol through `resolve` (a LibraryFunctionResolver).
    template <typename Resolve>
    void resolveAll(Resolve& resolve) {
#define NIMBREL_GIO_RESOLVE(name) resolve(name, #name);
        NIMBREL_GIO_FUNCTIONS(NIMBREL_GIO_RESOLVE)
#undef NIMBREL_GIO_RESOLVE
    }

    // `object` as an instance of `type`, checked as G_TYPE_CHECK_INSTANCE_CAST checks it.
    template <typename Instance>
    Instance* cast(gpointer object, GType type) const {
        return reinterpret_cast<Instance*>(g_type_check_instance_cast(static_cast<GTypeInstance*>(object), type));
    }
    // Whether `object` (possibly null) is an instance of `type`.
    bool isInstance(gpointer object, GType type) const {
        return g_type_check_instance_is_a(static_cast<GTypeInstance*>(object), type) != FALSE;
    }
    // Connects `handler` to `instance`'s signal with `data`, passed first when `flags` say swapped.
    gulong connect(gpointer instance, const char* signal, GCallback handler, gpointer data,
                   GConnectFlags flags = GConnectFlags{}) const {
        return g_signal_connect_data(instance, signal, handler, data, nullptr, flags);
    }
    // Disconnects every handler of `instance` connected with `data`.
    void disconnectAll(gpointer instance, gpointer data) const {
        g_signal_handlers_disconnect_matched(instance, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, data);
    }
};

// GIO and GLib's object system opened while the program runs, at the first call of `functions()` (once,
// from whichever thread calls first), with every function of `GioFunctions` resolved.
class GioLibraries {
public:
    // Opens nothing yet; `sonames` are string literals, all of which must open.
    explicit GioLibraries(std::initializer_list<const char*> sonames);

    // The libraries the program was built against.
    static const GioLibraries& installed();

    // Null when a library or one of the functions is missing, which is logged once; `failure()` then
    // says which.
    const GioFunctions* functions() const;
    const std::string& failure() const;

private:
    void open() const;

    std::vector<const char*> sonames_;
    mutable std::once_flag opened_;
    mutable std::optional<GioFunctions> functions_;
    mutable std::string failure_;
};

// The installed libraries' functions, for code that runs only once they have opened (the calendar store's,
// which the store's chooser takes only then, and objects made through them). Opens them if need be, and
// ends the program when they cannot be.
const GioFunctions& gio();

}  // namespace nimbrel
