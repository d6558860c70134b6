#include "platform/eds/EdsReadFailure.h"

#include <optional>

#include "core/text/OutsideText.h"
#include "platform/gio/GioLibraries.h"

namespace nimbrel {

namespace {

bool edsBusError(const GError* error) {
    return error != nullptr && error->domain == g_quark_try_string("g-dbus-error-quark");
}

// The bus answers a call to a connection that has ended as one to a name without an owner. A client's proxy
// calls the connection that owned its service's name, and never has the bus start a service: through a
// client, that answer means the service it was connected to has ended, no start of it failed.
bool edsBusFoundNoOwner(const GError* error) {
    return edsBusError(error) &&
           (error->code == G_DBUS_ERROR_SERVICE_UNKNOWN || error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER);
}

bool edsServiceLeftUnanswered(const GError* error, EdsRequestPath path) {
    switch (path) {
    case EdsRequestPath::throughClientOfEndedService:
        return true;
    case EdsRequestPath::throughClient:
        if (edsBusFoundNoOwner(error)) return true;
        break;
    case EdsRequestPath::connecting:
        break;
    }
    return edsBusError(error) && error->code == G_DBUS_ERROR_NO_REPLY;
}

// The program's own phrase for the error, when it has one.
std::optional<std::string> edsPlainReason(const GError* error, bool serviceLeft) {
    if (error == nullptr || serviceLeft) return "the calendar service did not answer";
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

// The store's message whole, for the log; none when it gave none.
std::string edsStoreMessage(const GError* error) {
    return error != nullptr && error->message != nullptr ? OutsideText::bounded(error->message) : std::string();
}

}  // namespace

EdsReadFailure readFailure(const GError* error, EdsRequestPath path) {
    const bool serviceLeft = edsServiceLeftUnanswered(error, path);
    return {.reason = edsPlainReason(error, serviceLeft).value_or("the calendar store reported an error"),
            .storeMessage = edsStoreMessage(error),
            .serviceLeft = serviceLeft};
}

// The client library's class still offers its proxy, as a method it no longer documents.
GDBusProxy* edsClientProxy(ECalClient* client) {
    if (client == nullptr) return nullptr;
    const auto* klass = reinterpret_cast<const EClientClass*>(reinterpret_cast<GTypeInstance*>(client)->g_class);
    return klass->get_dbus_proxy != nullptr ? klass->get_dbus_proxy(reinterpret_cast<EClient*>(client)) : nullptr;
}

std::optional<std::string> edsProxyOwner(GDBusProxy* proxy) {
    if (proxy == nullptr) return std::nullopt;
    gchar* owner = gio().g_dbus_proxy_get_name_owner(proxy);
    std::string unique = owner != nullptr ? owner : "";
    g_free(owner);
    return unique;
}

EdsRequestPath edsPathThrough(GDBusProxy* proxy, const std::optional<std::string>& connectedOwner) {
    const std::optional<std::string> owner = edsProxyOwner(proxy);
    if (!owner || !connectedOwner) return EdsRequestPath::throughClient;
    return owner->empty() || *owner != *connectedOwner ? EdsRequestPath::throughClientOfEndedService
                                                       : EdsRequestPath::throughClient;
}

EdsReadFailure unreachableFailure(ESourceCredentialsReason reason, const GError* error) {
    const bool signIn = reason == E_SOURCE_CREDENTIALS_REASON_REQUIRED ||
                        reason == E_SOURCE_CREDENTIALS_REASON_REJECTED;
    return {.reason = signIn ? "its server asks to sign in" : "its server could not be reached",
            .storeMessage = edsStoreMessage(error)};
}

}  // namespace nimbrel
