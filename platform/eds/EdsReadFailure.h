#pragma once

#include <string>

#include <glib.h>
#include <libedataserver/libedataserver.h>

namespace nimbrel {

// Why the store could not open or read a calendar or task list, as a plain phrase for the pages: the
// calendar service that could not be started or did not answer, else the store's own message (outside
// text, without the bus's error name before it, bounded as such text is).
std::string readFailureReason(const GError* error);

// Why the store could not bring a calendar's copy up to date from its server, from what it reported
// (`reason` and `error` of its source's "credentials-required"): the store's own message as above, else
// whether the server asks to sign in or could not be reached.
std::string unreachableReason(ESourceCredentialsReason reason, const GError* error);

// Whether the service left the request unanswered (it ended meanwhile): a restart of it may answer.
bool serviceLeftUnanswered(const GError* error);

}  // namespace nimbrel
