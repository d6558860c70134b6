#pragma once

#include <stddef.h>

// Loads one of the program's module files: the program's own module, which the launcher opens
// (app/ProgramLauncher.cpp), and the modules the program opens at their first use (ModuleFactory). It
// builds on the C library alone, as the launcher does.
namespace nimbrel::ModuleFileLoader {

inline constexpr size_t reasonSize = 512;

// What came of loading one module file.
struct Result {
    enum class Outcome {
        loaded,
        // Nothing is at the path (a link whose target is missing is something: it is refused).
        absent,
        refused,
    };
    Outcome outcome = Outcome::absent;
    // The file loaded or refused.
    const char* path = nullptr;
    // The dynamic linker's handle, where loaded.
    void* handle = nullptr;
    // Why, where refused: the file's own fault, without its path.
    char reason[reasonSize] = "";
};

// Opens the file at `path` without waiting (a FIFO in its place is not waited on), refuses it unless it is
// a regular file that ModuleFileCheck finds loadable, and then has the dynamic linker load that very file,
// through its descriptor, with `dlopenFlags`: a file put at the path meanwhile is never the one loaded. The
// dynamic linker opens it by the descriptor's name (/proc/self/fd/<n>); its list of modules, which
// debuggers, backtraces and sanitizers read, is then given the loaded file's own name. The descriptor of
// a loaded module stays open for the life of the process, as the module stays loaded: the dynamic linker
// matches later opens against the descriptor's name, and a later module given the same number would
// otherwise be taken for it.
Result load(const char* path, int dlopenFlags);

// The first of the `count` module files at `paths` that is there, loaded as `load` does: each next one is
// tried only where those before are absent, so that a module that is there but cannot be loaded is named
// with its own fault, never passed over for another.
Result loadFirst(const char* const* paths, size_t count, int dlopenFlags);

}  // namespace nimbrel::ModuleFileLoader
