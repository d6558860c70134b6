// The start-up benchmark: starts the program and a bare Qt Widgets window side by side, a number of
// times, and prints the medians and their ratios: the time from start to the first line on standard
// output when headless, the time to the first mapped window on X11, and the resident memory 6 s after
// start on X11. Every start has a home of its own (a ScratchFolder, with the environment of the tests' own
// runs of the program) with every source switched on, and no bus or sound server. The X server is a
// private Xvfb (the tests' startXvfb), or the one --display names.
//
// usage: startup_bench [--runs N] [--settle SECONDS] [--display :N] [--program PATH] [--steps]
// --program measures another build of the program (an older one, say) against the same bare window.
// --steps also prints when each step of the program's start came, headless and on X11, from the lines
// the program writes under NIMBREL_START_STEPS=1 (StartSteps), beside the first line and the first
// mapped window.
// The figures are measured, not judged: the exit status is non-zero only when a program failed to
// show a line or a window, or, with --steps, the program wrote no step.
//
// Figures (RelWithDebInfo, the default build folder, medians of 15 runs pinned to two cores of a machine
// other builds kept busy, at a load of 2 to 5; the time ratios move by a tenth or two from run to run
// there, the instructions below do not):
//   first line, headless           66.7 ms against  52.2 ms    1.28 x
//   first mapped window, X11      100.2 ms against  77.1 ms    1.30 x
//   resident memory, X11           39.4 MB against  24.2 MB
// Four more rounds of 15 at a load of 2 to 10, each program copied to one folder (the resident memory
// depends on how the kernel holds the program's files, some 0.6 MB more for a copied file than for the
// file the link wrote): 1.10 to 1.33 x, 1.11 to 1.20 x, 40.0 MB; the program before Qt Network left the
// start and the start stopped waiting for the writer's thread, in the same rounds: 1.43 to 1.52 x, 1.23 to
// 1.34 x, 40.4 MB (41.3 MB in an earlier round; 1.59 x, 1.49 x, 40.2 MB from the build folder).
// (Earlier: 1.42 to 1.61 x, 1.33 to 1.40 x, 43.8 to 44.0 MB before the start's libraries were searched in
// order, its code laid out anew, its icon, system controls and look for the settings application put
// behind the first frame; on an idle machine, 1.32 x, 1.38 x, 38.1 MB before the desktop's clients came,
// and 2.77 x, 1.94 x, 49.2 MB with every library linked.)
// Targets: 1.5 x and 40 MB; docs/architecture.md ("Start-up") says what the program costs beyond the bare window.
//
// What each step of a start on X11 costs, from the step before: the instructions callgrind counts (the
// same on any machine; with NIMBREL_START_STEPS=1, `valgrind --tool=callgrind --demangle=no
// --dump-before='*StartSteps4markE*'` writes one part per step, in a home like the bench's) and the
// median time --steps gave in the runs above.
//   the program's entry (launcher, module, libraries)   20.0 M   51.0 ms   (the bare window: 15.6 M)
//   display opened (QApplication)                        9.7 M   29.6 ms   (the bare one, with its window: 9.3 M)
//   options read                                         0.05 M   0.8 ms
//   event loop running                                   0.24 M   2.4 ms
//   single-instance rule applied                         0.12 M   1.7 ms
//   components built                                     1.23 M   6.1 ms
//   components wired                                     0.06 M   0.1 ms
//   settings applied (the island's windows made, mapped) 2.29 M   7.4 ms
//   components started                                   1.05 M   4.3 ms
//   first paint                                          0.07 M   1.1 ms
//   in all                                              34.8 M  106.2 ms   (the bare window's whole start: 27.1 M)
// Before Qt Network left the start: 23.0 M to the entry, 37.9 M in all.
// Behind the first frame: the sources one by one (Bluetooth audio 3.0 M, the calendar 7.6 M, each of the
// others under 0.1 M), the island's first text (Qt builds its whole font list: some 27 M of the 47 M
// before the connectivity source starts), the system controls (the sound server's library, some 7 M) and
// the look for the desktop's settings application (GIO and the application entries, some 9 M).
// Headless, the first line comes while the island's windows are made: 22.4 M on the main thread to the
// components wired (20.0 M of them before the program's entry; 25.4 M before Qt Network left) against the
// bare window's 17.2 M, while the demo is put together beside it on a thread of its own (some 13 M). Of
// the time, waits count too: the start no longer waits for the file writer's thread where nothing of an
// earlier version is to be moved (some 5 ms on a loaded machine); the one wait left before the first
// frame is the instance channel's thread taking its socket (about 1 ms).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QProcess>

#include "bench/startup/StartStepTimes.h"
#include "bench/startup/X11MapWatch.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/XvfbServer.h"

namespace {

using namespace nimbrel::bench;

constexpr auto patience = std::chrono::seconds(120);
constexpr double startRatioTarget = 1.5;
constexpr double memoryTargetMB = 40.0;

struct Options {
    int runs = 5;
    double settleSeconds = 6.0;
    std::optional<std::string> display;
    std::string program = NIMBREL_PROGRAM;
    bool steps = false;
};

Options parse(int argc, char* argv[]) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        const bool hasValue = index + 1 < argc;
        if (argument == "--runs" && hasValue) {
            options.runs = std::max(1, std::atoi(argv[++index]));
        } else if (argument == "--settle" && hasValue) {
            options.settleSeconds = std::max(0.0, std::atof(argv[++index]));
        } else if (argument == "--display" && hasValue) {
            options.display = argv[++index];
        } else if (argument == "--program" && hasValue) {
            options.program = argv[++index];
        } else if (argument == "--steps") {
            options.steps = true;
        } else {
            std::fprintf(stderr,
                         "usage: startup_bench [--runs N] [--settle SECONDS] [--display :N] [--program PATH]"
                         " [--steps]\n");
            std::exit(2);
        }
    }
    return options;
}

// The figures of one program, one value per run, and the steps of its starts when they are asked for.
struct Figures {
    std::vector<double> firstLineMs;
    std::vector<double> firstMapMs;
    std::vector<double> residentMB;
    StartStepTimes headlessSteps;
    StartStepTimes x11Steps;
};

double milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

constexpr const char* everySourceOn = R"({
  "onboarding": {"welcomeShown": true, "hotkeyPromptSeen": true},
  "sources": {"volumeEnabled": true, "powerEnabled": true, "connectivityEnabled": true, "timerEnabled": true,
              "appleMusicEnabled": true, "spotifyEnabled": true, "calendarEnabled": true,
              "bluetoothAudioEnabled": true, "thingsEnabled": true, "focusEnabled": true,
              "clipboardHistoryEnabled": true}
}
)";

// One start of a program in a home of its own, ended (terminated, then killed after 10 s) by `end` or
// with the object. With `steps`, the program writes its start's steps to its standard error.
class Start {
public:
    Start(const std::string& program, const QString& platform, const std::optional<std::string>& display, bool steps) {
        std::filesystem::create_directories(home_ / "config/Nimbrel");
        nimbrel::testing_support::writeFile(home_ / "config/Nimbrel/settings.json", everySourceOn);
        auto environment = nimbrel::testing_support::programEnvironmentIn(home_.path(), platform);
        const QString root = QString::fromStdString(home_.path().string());
        environment.insert(QStringLiteral("HOME"), root);
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
        // Addresses where nothing listens: no bus and no sound server answer.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + root + "/no-session-bus");
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + root + "/no-system-bus");
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + root + "/no-sound-server");
        if (display) environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(*display));
        if (steps) {
            environment.insert(QStringLiteral("NIMBREL_START_STEPS"), QStringLiteral("1"));
        } else {
            process_.setStandardErrorFile(QProcess::nullDevice());
        }
        process_.setProcessEnvironment(environment);
        startedAt_ = Clock::now();
        process_.start(QString::fromStdString(program), {});
        if (!process_.waitForStarted(60'000)) throw std::runtime_error("cannot start " + program);
    }
    ~Start() { end(); }
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;

    pid_t pid() const { return static_cast<pid_t>(process_.processId()); }
    Clock::time_point startedAt() const { return startedAt_; }
    // When the first whole line arrived on its standard output; none when the deadline passed or the
    // program ended first.
    std::optional<Clock::time_point> waitForFirstLine(Clock::time_point deadline) {
        while (!process_.canReadLine()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || !process_.waitForReadyRead(static_cast<int>(left.count()))) return std::nullopt;
        }
        return Clock::now();
    }
    // Ends the program and gives what it wrote to its standard error.
    std::string end() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(10'000)) {
                process_.kill();
                process_.waitForFinished(-1);
            }
        }
        return process_.readAllStandardError().toStdString();
    }
    // VmRSS in kB from /proc; none once the program has ended.
    std::optional<long> residentKilobytes() const {
        std::ifstream status("/proc/" + std::to_string(pid()) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
        }
        return std::nullopt;
    }

private:
    nimbrel::testing_support::ScratchFolder home_;
    QProcess process_;
    Clock::time_point startedAt_;
};

// A headless start: the offscreen platform, no display.
void measureHeadless(const std::string& program, bool steps, Figures& figures) {
    Start start(program, QStringLiteral("offscreen"), std::nullopt, steps);
    const auto line = start.waitForFirstLine(start.startedAt() + patience);
    if (!line) throw std::runtime_error(program + " printed no line headless");
    figures.firstLineMs.push_back(milliseconds(*line - start.startedAt()));
    if (steps) {
        if (figures.headlessSteps.addRun(start.end(), start.startedAt()) == 0) {
            throw std::runtime_error(program + " wrote no start steps headless");
        }
        figures.headlessSteps.addMoment("(bench) first line read", start.startedAt(), *line);
    }
}

// A start on X11: the first mapped window, then the resident memory once the program has settled.
void measureX11(const std::string& program, const std::string& display, X11MapWatch& maps, const Options& options,
                bool steps, Figures& figures) {
    maps.forgetEarlierMaps();
    Start start(program, QStringLiteral("xcb"), display, steps);
    const auto mapped = maps.waitForFirstMap(start.pid(), start.startedAt() + patience);
    if (!mapped) throw std::runtime_error(program + " mapped no window on " + display);
    figures.firstMapMs.push_back(milliseconds(*mapped - start.startedAt()));
    std::this_thread::sleep_until(start.startedAt() + std::chrono::duration<double>(options.settleSeconds));
    const auto resident = start.residentKilobytes();
    if (!resident) throw std::runtime_error(program + " ended before its memory was read");
    figures.residentMB.push_back(static_cast<double>(*resident) / 1024.0);
    if (steps) {
        if (figures.x11Steps.addRun(start.end(), start.startedAt()) == 0) {
            throw std::runtime_error(program + " wrote no start steps on X11");
        }
        figures.x11Steps.addMoment("(bench) first window mapped", start.startedAt(), *mapped);
    }
}

void printRow(const char* measure, const char* unit, const std::vector<double>& program,
              const std::vector<double>& bare, const std::string& verdict) {
    const double ours = median(program);
    const double yardstick = median(bare);
    std::printf("%-34s %9.1f %-2s %9.1f %-2s %6.2f x   %s\n", measure, ours, unit, yardstick, unit, ours / yardstick,
                verdict.c_str());
}

std::string ratioVerdict(const std::vector<double>& program, const std::vector<double>& bare) {
    return median(program) / median(bare) <= startRatioTarget ? "within the target (<= 1.5 x)"
                                                              : "over the target (<= 1.5 x)";
}

}  // namespace

int main(int argc, char* argv[]) {
    const Options options = parse(argc, argv);
    const QCoreApplication application(argc, argv);
    try {
        std::string failure;
        const std::unique_ptr<nimbrel::testing_support::SpawnedServer> server =
            options.display ? nullptr : nimbrel::testing_support::startXvfb(failure);
        if (!options.display && !server) throw std::runtime_error("cannot start Xvfb: " + failure);
        const std::string display = options.display ? *options.display : ":" + server->readyLine();
        X11MapWatch maps(display);
        Figures program;
        Figures bare;
        // The two alternate within each run, so that a change of the machine's load meets both.
        for (int run = 0; run < options.runs; ++run) {
            measureHeadless(options.program, options.steps, program);
            measureHeadless(BARE_QT_WINDOW, false, bare);
            measureX11(options.program, display, maps, options, options.steps, program);
            measureX11(BARE_QT_WINDOW, display, maps, options, false, bare);
            std::fprintf(stderr, "run %d of %d: headless %.0f / %.0f ms, X11 %.0f / %.0f ms, %.1f / %.1f MB\n", run + 1,
                         options.runs, program.firstLineMs.back(), bare.firstLineMs.back(), program.firstMapMs.back(),
                         bare.firstMapMs.back(), program.residentMB.back(), bare.residentMB.back());
        }
        std::printf("start-up: medians of %d runs; memory %.1f s after start; X server %s\n", options.runs,
                    options.settleSeconds, display.c_str());
        std::printf("%-34s %12s %12s %8s\n", "measure", "nimbrel", "bare Qt", "ratio");
        printRow("first line, headless", "ms", program.firstLineMs, bare.firstLineMs,
                 ratioVerdict(program.firstLineMs, bare.firstLineMs));
        printRow("first mapped window, X11", "ms", program.firstMapMs, bare.firstMapMs,
                 ratioVerdict(program.firstMapMs, bare.firstMapMs));
        printRow("resident memory, X11", "MB", program.residentMB, bare.residentMB,
                 median(program.residentMB) <= memoryTargetMB ? "within the target (<= 40 MB)"
                                                              : "over the target (<= 40 MB)");
        if (options.steps) {
            program.headlessSteps.print(stdout, "\nthe program's start, headless");
            program.x11Steps.print(stdout, "\nthe program's start, X11");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
