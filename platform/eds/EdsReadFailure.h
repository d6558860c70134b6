#pragma once

#include <string>

#include <glib.h>

namespace nimbrel {

// Why the store could not open or read a calendar or task list, as a plain phrase for the pages: the
// calendar service that could not be started or did not answer, else the store's own message (outside
// text, without the bus's error name before it, bounded as such text is).
std::string readFailureReason(const GError* error);

// Whether the service left the request unanswered (it ended meanwhile): a restart of it may answer.
bool serviceLeftUnanswered(const GError* error);

}  // namespace nimbrel
