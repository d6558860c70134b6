#pragma once

#include <filesystem>

namespace nimbrel {

// Where the running program lies. An installed program — the executable in "<prefix>/bin" beside its
// resources in "<prefix>/share/nimbrel", as the install step lays it out — counts as installed,
// its location the prefix. A program run from anywhere else, such as the build tree, is a
// bare development executable at its own path.
struct ProgramLocation {
    std::filesystem::path path;
    bool isInstalled = false;

    static ProgramLocation ofExecutable(const std::filesystem::path& executable);
};

}  // namespace nimbrel
