#pragma once

#include <string_view>

namespace nimbrel::StorageFileNames {

// The names of the files the program keeps (beside "settings.json" and "timer.json", which their
// owners name), the same as earlier versions kept them in the data home.

// The state file (StateStore).
inline constexpr const char* stateFile = "defaults.conf";
// The lock card's placement report.
inline constexpr const char* lockReport = "lock-space-diagnostics.txt";

// A set-aside copy of the settings: "settings.corrupt-<seconds>.json" or "settings.newer-<seconds>.json",
// the seconds a whole number.
bool isSetAsideSettings(std::string_view name);

}  // namespace nimbrel::StorageFileNames
