#pragma once

#include <limits>

namespace nimbrel::testing_support {

// The doubles that are not numbers or not finite, which outside input and arithmetic can produce.
inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double infinity = std::numeric_limits<double>::infinity();

}  // namespace nimbrel::testing_support
