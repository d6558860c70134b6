#pragma once

#include <QString>
#include <string_view>

namespace nimbrel {

// The localized format of `key` (an English format holding "%.0f%%") filled with `fraction` × 100 as a
// whole number and a percent sign. The format is looked up first and filled afterwards.
QString localizedPercentFormat(std::string_view key, double fraction);

}  // namespace nimbrel
