#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>

#include <QStringList>

namespace nimbrel {

// A command line the program cannot run with: an option without its value.
class LaunchOptionsError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// What the command line and the keyboard at start-up ask of this run.
struct LaunchOptions {
    // "--safe-mode", or Alt held at launch: no content sources and no system controls for this run.
    bool safeMode = false;
    // "--debug-report": headphone artwork videos stay still.
    bool debugReport = false;
    // "--scenario <file>": the timeline the simulated system plays instead of the built-in demo.
    std::optional<std::filesystem::path> scenarioFile;
    // Arguments the program does not know, each once, in the order they first came. They are ignored:
    // "--safe-mode=1" is one of them and does not select safe mode.
    QStringList ignoredArguments;

    // `arguments` as QCoreApplication::arguments() gives them (the program first, Qt's own options
    // already removed). Throws LaunchOptionsError.
    static LaunchOptions parse(const QStringList& arguments, bool altHeldAtLaunch);

    bool operator==(const LaunchOptions&) const = default;
};

}  // namespace nimbrel
