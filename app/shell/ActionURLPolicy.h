#pragma once

#include <optional>
#include <string_view>

#include "core/events/AbsoluteURL.h"

namespace nimbrel::ActionURLPolicy {

// The meeting link that a "join" button may open: the text without white space and line breaks at its
// ends, read as an absolute URL whose scheme is "https" in any letter case, with a host that is not
// empty and no user name or password. Nothing for anything else.
std::optional<AbsoluteURL> meetingURL(std::string_view text);

}  // namespace nimbrel::ActionURLPolicy
