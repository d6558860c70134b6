#pragma once

#include <optional>
#include <string>

namespace nimbrel {

// The values of `TZ` and `TZDIR`, by which the C library finds the local zone; each absent where unset.
struct TimeZoneVariables {
    std::optional<std::string> tz;
    std::optional<std::string> tzdir;

    // As this process's environment holds them now.
    static TimeZoneVariables ofThisProcess();

    // Each value as the C library's string, null where absent.
    const char* tzValue() const { return tz ? tz->c_str() : nullptr; }
    const char* tzdirValue() const { return tzdir ? tzdir->c_str() : nullptr; }

    bool operator==(const TimeZoneVariables&) const = default;
};

}  // namespace nimbrel
