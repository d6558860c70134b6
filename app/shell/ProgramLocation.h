#pragma once

#include <filesystem>

namespace nimbrel {

// Where the running program lies. An installed program — the launcher beside its resources as the install
// step lays them out under a prefix — counts as installed, its location the prefix. A program run from
// anywhere else, such as the build tree, is a bare development executable at its own path.
//
// A person runs the program installed, or from the build tree through the build's run script
// (scripts/run.sh), which says so by setting `runScriptVariable` to "1" in the program's environment.
// Every other run of a bare executable (the tests', the measuring scripts', one started by hand) is a
// developer's.
struct ProgramLocation {
    static constexpr const char* runScriptVariable = "NIMBREL_RUN_SCRIPT";

    // Where an installation puts the prefix and the program's resources, relative to the launcher's folder.
    struct Layout {
        std::filesystem::path prefix;
        std::filesystem::path resources;

        // As the build was configured (its install folders for the launcher and the resources).
        static Layout configured();
    };

    // The prefix where installed, else the executable.
    std::filesystem::path path;
    bool isInstalled = false;
    // The program's own executable (the launcher).
    std::filesystem::path executable{};
    // Started by the build's run script.
    bool startedByRunScript = false;

    // Whether this is a person's run: installed, or started by the run script.
    bool isPersonsRun() const { return isInstalled || startedByRunScript; }

    // Installed where the folder `layout.resources` from the executable's folder exists.
    static ProgramLocation ofExecutable(const std::filesystem::path& executable,
                                        const Layout& layout = Layout::configured());
};

}  // namespace nimbrel
