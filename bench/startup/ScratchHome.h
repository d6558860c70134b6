#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nimbrel::bench {

// A home of the benchmark's own for one start of a program: its data, configuration, cache and
// runtime folders, with a settings file that switches every source on and marks the first-run setup
// as done. It has no session or system bus and no sound server, so every start meets the same system.
// The folder goes with the object.
class ScratchHome {
public:
    ScratchHome();
    ~ScratchHome();
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    // The environment of a program started here: the few inherited variables a program needs
    // (PATH, the locale) and the home's own.
    std::vector<std::string> environment() const;

private:
    std::filesystem::path root_;
};

}  // namespace nimbrel::bench
