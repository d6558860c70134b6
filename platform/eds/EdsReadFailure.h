#pragma once

#include <optional>
#include <string>

#include <gio/gio.h>
#include <glib.h>
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

namespace nimbrel {

// Why the store could not open or read a calendar or task list.
struct EdsReadFailure {
    // A plain phrase of one short line for the pages: the calendar service that could not be started or did
    // not answer, the kind of calendar it does not support, the server that asks to sign in or could not be
    // reached, else that the store reported an error. Never the store's own text, which may name files.
    std::string reason;
    // The store's message whole, bounded as outside text, for the log; empty when it gave none.
    std::string storeMessage{};
    // Whether the service left the request unanswered (it ended meanwhile, or had ended when the request was
    // made through a client connected to it): a restart of it may answer.
    bool serviceLeft = false;
};

// How a request that failed reached the store's calendar factory, and what the bus has told of the
// factory's name since.
enum class EdsRequestPath {
    // It asked for a client: the bus may have been asked to start the factory.
    connecting,
    // Through a client, whose proxy still has the owner of the factory's name it was connected to, or does
    // not tell.
    throughClient,
    // Through a client, whose proxy has heard from the bus that the owner it was connected to is gone.
    throughClientOfEndedService,
};

// What the store's error says, for a request that went by `path`. Decided by the error's domain and code and
// by the path alone: the message is translated.
EdsReadFailure readFailure(const GError* error, EdsRequestPath path);

// The proxy through which the client calls its service; null without a client, or when the library keeps it
// to itself.
GDBusProxy* edsClientProxy(ECalClient* client);
// The unique name of the connection that serves the proxy's calls, as the proxy last heard it from the bus:
// empty while its name has no owner; none without a proxy.
std::optional<std::string> edsProxyOwner(GDBusProxy* proxy);
// The path of a request that went through `proxy` (none: one the library keeps to itself), which was
// connected to `connectedOwner` (its `edsProxyOwner` then).
EdsRequestPath edsPathThrough(GDBusProxy* proxy, const std::optional<std::string>& connectedOwner);

// Why the store could not bring a calendar's copy up to date from its server, from what it reported
// (`reason` and `error` of its source's "credentials-required"): whether the server asks to sign in or could
// not be reached.
EdsReadFailure unreachableFailure(ESourceCredentialsReason reason, const GError* error);

}  // namespace nimbrel
