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
    // What a run meets: the person's own desktop (the real backends where the desktop offers them, no
    // timeline), or the simulated system playing the built-in demo or a scenario file.
    enum class RunMode { desktop, demo, scenario };

    // "--safe-mode", or Alt held at launch: no content sources and no system controls for this run.
    bool safeMode = false;
    // "--debug-report": headphone artwork videos stay still.
    bool debugReport = false;
    // "--demo": the built-in demo on the simulated system, with a display too.
    bool demo = false;
    // "--scenario <file>": the timeline the simulated system plays, once.
    std::optional<std::filesystem::path> scenarioFile;
    // Arguments the program does not know, each once, in the order they first came. They are ignored:
    // "--safe-mode=1" is one of them and does not select safe mode.
    QStringList ignoredArguments;

    // `arguments` as QCoreApplication::arguments() gives them (the program first, Qt's own options
    // already removed). Throws LaunchOptionsError, also for "--demo" with "--scenario".
    static LaunchOptions parse(const QStringList& arguments, bool altHeldAtLaunch);

    // A scenario file is played when given; the demo when asked for or when the run has no display
    // (`headless`), so that a person still sees the island respond; else the run is the desktop's.
    RunMode runMode(bool headless) const;

    bool operator==(const LaunchOptions&) const = default;
};

}  // namespace nimbrel
