#pragma once

#include <string>

#include <glib.h>
#include <libedataserver/libedataserver.h>

namespace nimbrel {

// Why the store could not open or read a calendar or task list.
struct EdsReadFailure {
    // A plain phrase for the pages: the calendar service that could not be started or did not answer, the
    // kind of calendar it does not support, else the store's own message (outside text, without the bus's
    // error name before it, bounded as such text is).
    std::string reason;
    // When `reason` is a phrase of the program's own: the store's message whole, bounded as outside text,
    // for the log; else empty.
    std::string storeMessage{};
    // Whether the service left the request unanswered (it ended meanwhile, or had ended when the request was
    // made through a client connected to it): a restart of it may answer.
    bool serviceLeft = false;
};

// What the store's error says.
EdsReadFailure readFailure(const GError* error);

// Why the store could not bring a calendar's copy up to date from its server, from what it reported
// (`reason` and `error` of its source's "credentials-required"): the store's own message as above, else
// whether the server asks to sign in or could not be reached.
std::string unreachableReason(ESourceCredentialsReason reason, const GError* error);

}  // namespace nimbrel
