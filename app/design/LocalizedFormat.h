#pragma once

#include <cstdint>
#include <string_view>

#include <QString>

namespace nimbrel {

// The localized format of `key` (an English format holding one "%d") filled with `number` in plain
// decimal digits, without grouping. The format is looked up first and filled afterwards.
QString localizedFormat(std::string_view key, std::int64_t number);
// The localized format of `key` (an English format holding one "%@") filled with `text` as it stands.
QString localizedFormat(std::string_view key, const QString& text);

}  // namespace nimbrel
