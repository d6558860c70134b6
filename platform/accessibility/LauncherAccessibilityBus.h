#pragma once

// How the program names the accessibility bus to Qt's accessibility bridge without changing its environment:
// the launcher (app/LauncherVariables.cpp) defines the process's getenv, and the function of this name, which the
// program looks up in the process, makes it answer AT_SPI_BUS_ADDRESS with `address` (kept by the caller) from
// then on, or with the environment's value again for null.
namespace nimbrel::LauncherAccessibilityBus {

inline constexpr const char* functionName = "nimbrelNameAccessibilityBus";
using Function = void (*)(const char* address);

}  // namespace nimbrel::LauncherAccessibilityBus
