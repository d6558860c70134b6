#pragma once

#include <optional>
#include <string_view>

#include "core/time/ZoneTimeline.h"

namespace nimbrel::ZoneFileParser {

// The offsets of a zone file of the time-zone database (RFC 8536, version 1 and later: the 64-bit data
// where there is any, and its footer's rule) as the C library counts them: before the first transition the
// first type of standard time (else the first type), after the last the footer's rule, where it has one that
// reads; a file without transitions keeps its first type of standard time throughout. Nothing for bytes that
// are no such file: a wrong magic or version, counts that do not fit the bytes, a transition out of order, a
// type or offset out of its range. Transitions before 1800 count as the offset before the first.
std::optional<ZoneTimeline> parse(std::string_view bytes);

}  // namespace nimbrel::ZoneFileParser
