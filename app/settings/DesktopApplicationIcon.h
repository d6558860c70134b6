#pragma once

#include <cstdint>
#include <string>

#include <QIcon>

namespace nimbrel {

// Icon files larger than this are not read.
inline constexpr std::uintmax_t maximumApplicationIconFileSize = 1024 * 1024;

// The icon a desktop entry names: a name of the icon theme, or an absolute path to a regular file of at
// most `maximumApplicationIconFileSize` bytes. A null icon for anything else, and when the theme has no
// such icon. Main thread.
QIcon desktopApplicationIcon(const std::string& icon);

}  // namespace nimbrel
