#pragma once

#include <string>

#include <glib.h>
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

// What the store's error says.
EdsReadFailure readFailure(const GError* error);

// Why the store could not bring a calendar's copy up to date from its server, from what it reported
// (`reason` and `error` of its source's "credentials-required"): whether the server asks to sign in or could
// not be reached.
EdsReadFailure unreachableFailure(ESourceCredentialsReason reason, const GError* error);

}  // namespace nimbrel
