#pragma once

#include <string>
#include <string_view>

namespace nimbrel::BrandConfig {

inline constexpr std::string_view appName = "Nimbrel";
inline constexpr std::string_view applicationID = "com.nimbrel.app";
inline constexpr std::string_view logSubsystem = "com.nimbrel.app";

// The version and build this program was built as (the project version and the build number given
// to CMake); "1.0.0" and "dev" when the build left them empty.
std::string version();
std::string build();
// version + " (" + build + ")".
std::string displayVersion();

}  // namespace nimbrel::BrandConfig
