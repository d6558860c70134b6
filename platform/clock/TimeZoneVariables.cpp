/*
 * Copies the variables out of the environment, so later changes there leave the result intact; set
 * but empty differs from unset.
 */
#include "platform/clock/TimeZoneVariables.h"

#include <cstdlib>

namespace nimbrel {
namespace {

std::optional<std::string> valueOf(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

TimeZoneVariables TimeZoneVariables::ofThisProcess() {
    return {.tz = valueOf("TZ"), .tzdir = valueOf("TZDIR")};
}

}  // namespace nimbrel
