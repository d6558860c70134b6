#pragma once

#include <compare>

namespace nimbrel {

// The operating system's version, compared part by part.
struct OperatingSystemVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;

    constexpr auto operator<=>(const OperatingSystemVersion&) const = default;
};

}  // namespace nimbrel
