#pragma once

#include <string_view>

namespace nimbrel {

// Writes a line at the default level to the "hud" category of the program's log, for code that keeps
// Qt types out of its own files.
void logHUDNotice(std::string_view message);
// Writes an informational line for each event the island presents: its kind and, as a private value, its
// semantic key ("presented calendar calendar.next").
void logHUDPresented(std::string_view kind, std::string_view semanticKey);

}  // namespace nimbrel
