#pragma once

#include <string_view>

#include <QString>

namespace nimbrel {

// The localized format of `key` (an English format holding one "%@") filled with a release's version
// text. The format is looked up first and filled afterwards; the version, which came from outside, goes
// in only when it is made of numbers ("2.4", "2.4 (118)": digits, points, and a build in parentheses),
// and as "?" otherwise, so no outside text ever reaches a translated format.
QString localizedVersionFormat(std::string_view key, std::string_view version);

}  // namespace nimbrel
