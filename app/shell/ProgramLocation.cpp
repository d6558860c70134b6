#include "app/shell/ProgramLocation.h"

#include <system_error>

namespace nimbrel {

ProgramLocation ProgramLocation::ofExecutable(const std::filesystem::path& executable) {
    const std::filesystem::path folder = executable.parent_path();
    const std::filesystem::path prefix = folder.parent_path();
    std::error_code error;
    if (folder.filename() == "bin" && std::filesystem::is_directory(prefix / "share" / "nimbrel", error)) {
        return ProgramLocation{prefix, true};
    }
    return ProgramLocation{executable, false};
}

}  // namespace nimbrel
