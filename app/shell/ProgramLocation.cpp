/*
 * Tells an installed program from a bare executable by looking for the resources folder at its
 * configured place relative to the executable.
 */
#include "app/shell/ProgramLocation.h"

#include <system_error>

namespace nimbrel {

ProgramLocation::Layout ProgramLocation::Layout::configured() {
    return {.prefix = NIMBREL_PREFIX_FROM_LAUNCHER, .resources = NIMBREL_RESOURCE_DIR_FROM_LAUNCHER};
}

ProgramLocation ProgramLocation::ofExecutable(const std::filesystem::path& executable, const Layout& layout) {
    const std::filesystem::path folder = executable.parent_path();
    std::error_code error;
    // With the error code, a folder that is missing or cannot be examined gives false instead of
    // throwing.
    if (std::filesystem::is_directory(folder / layout.resources, error)) {
        std::filesystem::path prefix = (folder / layout.prefix).lexically_normal();
        // "/opt/app/bin" with ".." normalises to "/opt/app/", which becomes "/opt/app".
        if (!prefix.has_filename()) prefix = prefix.parent_path();  // a trailing separator
        return ProgramLocation{prefix, true, executable};
    }
    return ProgramLocation{executable, false, executable};
}

}  // namespace nimbrel
