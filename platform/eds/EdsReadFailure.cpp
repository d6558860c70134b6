#include "platform/eds/EdsReadFailure.h"

#include <gio/gio.h>

#include <optional>
#include <string_view>

#include "core/text/OutsideText.h"

namespace nimbrel {

namespace {

bool edsBusError(const GError* error) {
    return error != nullptr && error->domain == g_quark_try_string("g-dbus-error-quark");
}

// The bus answers ServiceUnknown or NameHasNoOwner, naming the connection's unique name (":1.42"), for a
// call to a connection that has ended: the service ran and is gone, no start of it failed.
bool edsNamesAnEndedConnection(const GError* error) {
    return edsBusError(error) &&
           (error->code == G_DBUS_ERROR_SERVICE_UNKNOWN || error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER) &&
           error->message != nullptr && std::string_view(error->message).find("name :") != std::string_view::npos;
}

// A proxy that follows a well-known name without starting its service refuses a call while the name has no
// owner: the service it followed, which the calendar's client was connected to, has ended.
bool edsProxyLostItsService(const GError* error) {
    return error != nullptr && error->domain == g_quark_try_string("g-io-error-quark") &&
           error->code == G_IO_ERROR_FAILED && error->message != nullptr &&
           std::string_view(error->message).find(" without an owner") != std::string_view::npos;
}

// The program's own phrase for the error, when it has one.
std::optional<std::string> edsPlainReason(const GError* error) {
    if (error == nullptr || edsNamesAnEndedConnection(error) || edsProxyLostItsService(error)) {
        return "the calendar service did not answer";
    }
    // The factory has no backend for the calendar's kind.
    if (error->domain == g_quark_try_string("g-io-error-quark") && error->code == G_IO_ERROR_NOT_SUPPORTED) {
        return "this kind of calendar is not supported by the installed calendar service";
    }
    if (!edsBusError(error)) return std::nullopt;
    // The bus's own errors: the service's name was not offered, or its process could not be run.
    switch (error->code) {
    case G_DBUS_ERROR_SERVICE_UNKNOWN:
    case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
    case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
    case G_DBUS_ERROR_SPAWN_FORK_FAILED:
    case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
    case G_DBUS_ERROR_SPAWN_CHILD_SIGNALED:
    case G_DBUS_ERROR_SPAWN_FAILED:
    case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
    case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
    case G_DBUS_ERROR_SPAWN_PERMISSIONS_INVALID:
    case G_DBUS_ERROR_SPAWN_FILE_INVALID:
        return "the calendar service could not be started";
    default:
        return "the calendar service did not answer";
    }
}

bool edsServiceLeftUnanswered(const GError* error) {
    return (edsBusError(error) && error->code == G_DBUS_ERROR_NO_REPLY) || edsNamesAnEndedConnection(error) ||
           edsProxyLostItsService(error);
}

// The store's message whole, for the log; none when it gave none.
std::string edsStoreMessage(const GError* error) {
    return error != nullptr && error->message != nullptr ? OutsideText::bounded(error->message) : std::string();
}

}  // namespace

EdsReadFailure readFailure(const GError* error) {
    return {.reason = edsPlainReason(error).value_or("the calendar store reported an error"),
            .storeMessage = edsStoreMessage(error),
            .serviceLeft = edsServiceLeftUnanswered(error)};
}

EdsReadFailure unreachableFailure(ESourceCredentialsReason reason, const GError* error) {
    const bool signIn = reason == E_SOURCE_CREDENTIALS_REASON_REQUIRED ||
                        reason == E_SOURCE_CREDENTIALS_REASON_REJECTED;
    return {.reason = signIn ? "its server asks to sign in" : "its server could not be reached",
            .storeMessage = edsStoreMessage(error)};
}

}  // namespace nimbrel
