#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nimbrel::OutsideText {

// The most code points the program keeps of one text from another program (an event's title, a
// task's summary): far above any title a person writes, and short enough to lay out at once.
inline constexpr std::size_t maximumLength = 1024;

// `text` (UTF-8) cut after its first `maximumLength` code points, never within one; shorter text as it is.
std::string bounded(std::string_view text);

}  // namespace nimbrel::OutsideText
