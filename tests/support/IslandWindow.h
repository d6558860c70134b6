#pragma once

#include <cstdint>

namespace nimbrel::testing_support {

// The window id the tests give the island's own window, where a pointer or scroll reader reports one.
inline constexpr std::uintptr_t islandWindow = 7;

}  // namespace nimbrel::testing_support
