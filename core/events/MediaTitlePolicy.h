#pragma once

#include <string>
#include <string_view>

namespace nimbrel::MediaTitlePolicy {

// The track title without the decorations that players append to it: trailing bracket groups and
// dash suffixes whose text is a recognised note ("(Remastered 2011)", "[Live]", "- Radio Edit",
// "(feat. Someone)"), removed again and again from the end, with runs of white space collapsed to
// single spaces. Brackets and dashes that carry other words stay. A title that would clean down to
// nothing is returned exactly as given. Takes and returns UTF-8; malformed bytes read as U+FFFD.
std::string cleanedTitle(std::string_view title);

}  // namespace nimbrel::MediaTitlePolicy
