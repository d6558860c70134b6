#pragma once

#include <string_view>

namespace nimbrel {

// Writes a line at the default level to the "hud" category of the program's log, for code that keeps
// Qt types out of its own files.
void logHUDNotice(std::string_view message);

}  // namespace nimbrel
