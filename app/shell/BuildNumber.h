#pragma once

#include <cstdint>
#include <string_view>

namespace nimbrel::BuildNumber {

// A build text read as a decimal signed 64-bit integer: an optional leading plus or minus sign, then
// digits only, no spaces. Empty, non-numeric or overflowing texts are build 0.
std::int64_t parse(std::string_view text);

}  // namespace nimbrel::BuildNumber
