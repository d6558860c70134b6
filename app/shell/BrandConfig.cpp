#include "app/shell/BrandConfig.h"

namespace nimbrel::BrandConfig {

namespace {

std::string valueOr(std::string_view built, std::string_view fallback) {
    return std::string(built.empty() ? fallback : built);
}

}  // namespace

// NIMBREL_VERSION_TEXT and NIMBREL_BUILD_TEXT come from the build (app/CMakeLists.txt).
std::string version() {
    return valueOr(NIMBREL_VERSION_TEXT, "1.0.0");
}

std::string build() {
    return valueOr(NIMBREL_BUILD_TEXT, "dev");
}

std::string displayVersion() {
    return version() + " (" + build() + ")";
}

}  // namespace nimbrel::BrandConfig
