// The program, which the launcher (ProgramLauncher.cpp) runs from the program's module: a background
// application (no main window, no taskbar entry) that keeps running when its windows close, applies the
// single-instance rule, and runs until it is asked to quit: from its menu, by a newer copy, or by SIGINT,
// SIGTERM, SIGHUP or SIGQUIT, which the launcher holds back from the process's first moment and the
// program catches from its own. When its X server cannot be reached at start it says so and exits with a
// status of its own; when the server goes away later it ends as a quit ends it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "app/components/ProductionComponents.h"
#include "app/expanded/ModulePresentation.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/BrandConfig.h"
#include "app/shell/DisplayConnectionWatch.h"
#include "app/shell/DisplayOpeningCheck.h"
#include "app/shell/HeadlessReporter.h"
#include "app/shell/InstanceProtocol.h"
#include "app/shell/LaunchOptions.h"
#include "app/shell/ProductionPlatform.h"
#include "app/shell/ShutdownLimits.h"
#include "app/shell/SimulatedUserCommands.h"
#include "core/time/ContinuousTimeSource.h"
#include "platform/AppLogger.h"
#include "platform/StartSteps.h"
#include "platform/accessibility/AccessibilityBridgeBus.h"
#include "platform/clock/QtWakeScheduler.h"
#include "platform/clock/TimeZoneVariable.h"
#include "platform/dbus/DesktopBusConnector.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/files/BackgroundFileWriter.h"
#include "platform/files/LocalFileSystemClient.h"
#include "platform/input/KeyboardState.h"
#include "platform/simulated/DemoScenario.h"
#include "platform/simulated/SimulatedScenarioError.h"
#include "platform/simulated/SimulatedScenarioFile.h"
#include "platform/simulated/SimulatedScenarioPlayer.h"
#include "platform/simulated/SimulatedSystem.h"
#include "platform/unix/HeapReturnPolicy.h"
#include "platform/unix/TerminationSignalNotifier.h"
#include "platform/x11/X11ScreenColormaps.h"
#include "platform/x11/X11StartupNotification.h"

namespace {

// How long the start waits, at most, for desktop buses that have not answered yet when the event loop is
// about to start (a bus answers within a millisecond or two of the options' reading): those that answer
// within it are settled for the start, as if they had been there all along, and a session bus among them is
// left to Qt's accessibility bridge, which then enables itself only while an assistive technology asks.
constexpr std::chrono::milliseconds busesBeforeTheLoop{200};

// Without a display the program runs on Qt's offscreen platform, unless a platform was chosen.
void chooseHeadlessPlatformWhenNeeded() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

// Work that the shutdown posted (the router's last policy, the end of cancelled waits, the sources
// stopped one after another) runs now, so that every task ends before the objects it uses go away:
// what it posts in turn runs too, until nothing is left or for at most its bound.
void runWorkLeftByTheShutdown() {
    nimbrel::QtMainExecutor::runQueuedWork(std::chrono::steady_clock::now() + nimbrel::ShutdownLimits::leftWork);
}

// Asks once more the changes that failed (a full disk that has room again), then waits for the writes
// asked so far while they go on being made; false, and logged, when one write takes longer than a slow
// disk's or all of them longer than their bound: a disk that holds them does not hold the end.
bool waitForWrites(nimbrel::BackgroundFileWriter& writer) {
    using nimbrel::ShutdownLimits::eachWrite;
    using nimbrel::ShutdownLimits::lastWrites;
    writer.retryFailed();
    const auto deadline = std::chrono::steady_clock::now() + lastWrites;
    if (writer.waitWhileWriting(eachWrite, deadline)) return true;
    nimbrel::AppLogger::persistence().error(
        std::chrono::steady_clock::now() < deadline
            ? QStringLiteral("a file write took more than %1 s; ending without the writes left").arg(eachWrite.count())
            : QStringLiteral("file writes still under way after %1 s; ending without them").arg(lastWrites.count()));
    return false;
}

}  // namespace

extern "C" [[gnu::visibility("default")]] int nimbrelProgramMain(int argc, char* argv[]) {
    using namespace nimbrel;
    StartSteps::mark("main");
    // A zone file that would hold or slow the first read of the local time is refused before anything asks.
    TimeZoneVariable::settle();
    // The launcher's startup notification, taken out of the environment before any thread starts.
    const std::string startupId = X11StartupNotification::take();
    HeapReturnPolicy::apply();

    // A quit request that came while the program was loaded, or comes while it starts, waits for the
    // event loop, which quits at once.
    TerminationSignalNotifier::catchRequests();
    chooseHeadlessPlatformWhenNeeded();
    std::optional<DisplayOpeningCheck> displayOpening(std::in_place);
    QApplication application(argc, argv);
    displayOpening.reset();
    StartSteps::mark("display opened");
    StartSteps::markFirstPaint();
    QApplication::setApplicationName(QString::fromUtf8(BrandConfig::appName));
    QApplication::setApplicationVersion(QString::fromStdString(BrandConfig::displayVersion()));
    QApplication::setDesktopFileName(QString::fromUtf8(BrandConfig::applicationID));
    QApplication::setQuitOnLastWindowClosed(false);
    X11ScreenColormaps::install();
    const bool headless = QApplication::platformName() == QStringLiteral("offscreen");
    // A request that came earlier, or comes while a scenario file is read (a large one takes a while),
    // ends the program in order too.
    TerminationSignalNotifier terminationSignals;
    QObject::connect(
        &terminationSignals, &TerminationSignalNotifier::terminationRequested, &application, [](int, bool fromWithin) {
            // Only GLib sends one from within: a bus connection of its own closed.
            if (fromWithin) {
                AppLogger::app().notice(QStringLiteral("a bus connection of the program's libraries closed; quitting"));
            }
            QCoreApplication::quit();
        });

    LaunchOptions options;
    SimulatedScenario scenario;
    // The built-in demo is put together on a thread of its own while the program starts, and taken when
    // it starts playing; where no thread can be had, it is put together when taken.
    std::future<SimulatedScenario> demo;
    LaunchOptions::RunMode runMode = LaunchOptions::RunMode::desktop;
    try {
        options = LaunchOptions::parse(QCoreApplication::arguments(), KeyboardState::isAltHeld());
        runMode = options.runMode(headless);
        if (runMode == LaunchOptions::RunMode::scenario) {
            scenario = SimulatedScenarioFile::load(LocalFileSystemClient(), *options.scenarioFile);
        } else if (runMode == LaunchOptions::RunMode::demo) {
            demo = std::async(std::launch::async | std::launch::deferred, DemoScenario::make);
        }
    } catch (const LaunchOptionsError& error) {
        std::fprintf(stderr,
                     "nimbrel: %s\nusage: nimbrel [--safe-mode] [--debug-report] [--demo | --scenario <file>]"
                     " (other arguments are ignored)\n",
                     error.what());
        return 2;
    } catch (const SimulatedScenarioError& error) {
        std::fprintf(stderr, "nimbrel: %s\n", error.what());
        return 2;
    }

    StartSteps::mark("options read");
    // A desktop run's buses are connected off the main thread, and its clients follow each once it has
    // answered; the session bus going away (with the login session) ends the program.
    std::optional<DesktopBusConnector> desktopBuses;
    if (runMode == LaunchOptions::RunMode::desktop) {
        desktopBuses.emplace(DesktopBuses::waiting(), [] {
            AppLogger::app().notice(QStringLiteral("session bus connection lost; quitting"));
            QCoreApplication::quit();
        });
    }
    for (const QString& argument : options.ignoredArguments) {
        AppLogger::app().notice(QStringLiteral("ignoring unknown argument %1").arg(AppLogger::privateValue(argument)));
    }

    const auto clock = std::make_shared<ContinuousTimeSource>(std::make_shared<QtWakeScheduler>());
    // Every file the program keeps is written through it; each end waits for it.
    const auto fileWriter = std::make_shared<BackgroundFileWriter>(std::make_shared<LocalFileSystemClient>(), clock);
    SimulatedSystem system;
    SimulatedScenarioPlayer player(system, *clock);

    std::shared_ptr<AppEnvironment> environment;
    std::unique_ptr<HeadlessReporter> reporter;
    std::unique_ptr<SimulatedUserCommands> userCommands;
    // The demo and a scenario run the whole program on the simulated system; the desktop's run plays
    // nothing on it.
    const bool onlySimulated = runMode != LaunchOptions::RunMode::desktop;
    AppDelegate delegate(
        InstanceProtocol::defaultDirectory(), *clock,
        {
            .start =
                [&] {
                    environment = AppEnvironment::create(
                        makeProductionPlatform(system, fileWriter, options.safeMode, onlySimulated,
                                               desktopBuses ? desktopBuses->buses() : DesktopBuses::absent()),
                        productionComponents());
                    if (headless) {
                        reporter = std::make_unique<HeadlessReporter>(
                            environment->store(), std::cout, [](const HUDEvent& event) {
                                return ModulePresentation::accessibilityLabel(event).toStdString();
                            });
                    }
                    userCommands = std::make_unique<SimulatedUserCommands>(system, environment);
                    environment->start();
                    // The program's icon is for the windows a window manager lists, all made
                    // later: set once the island's windows are made and their first frame is
                    // queued, it is not rendered for the island's panel (whose empty icon of its
                    // own it leaves alone), and its image plugin loads after that frame.
                    QTimer::singleShot(0, &application, [] {
                        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/nimbrel.svg")));
                    });
                    // The built-in demo goes round for as long as the program runs; a scenario file
                    // plays once.
                    if (demo.valid()) scenario = demo.get();
                    if (onlySimulated) {
                        player.play(scenario, runMode == LaunchOptions::RunMode::demo);
                    }
                },
            // The X server may go away while the running system is still being made.
            .shutdown =
                [&] {
                    player.stop();
                    if (environment) {
                        environment->shutdown();
                    }
                },
            // Another copy asked this one to come forward: the island closes, as it
            // does before the settings window opens from anywhere, and the window shows.
            .reopen =
                [&] {
                    if (const auto dispatcher = environment->registry().lookup<ActionDispatcher>()) {
                        dispatcher->showSettings(std::nullopt);
                    }
                },
        },
        options.demo           ? AppDelegate::RequestedPlay::demo
        : options.scenarioFile ? AppDelegate::RequestedPlay::scenario
                               : AppDelegate::RequestedPlay::none);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
    // Qt ends the process when the X server goes away; the program ends first, as a quit ends it, and
    // leaves what it would have torn down to the end of the process.
    const DisplayConnectionWatch displayWatch([&] {
        AppLogger::app().notice(QStringLiteral("display connection lost; quitting"));
        delegate.applicationWillTerminate();
        runWorkLeftByTheShutdown();
        // A newer copy that asked this one to quit meanwhile waits for these writes.
        waitForWrites(*fileWriter);
        delegate.stopListening();
        std::fflush(nullptr);
        std::_Exit(0);
    });
    // Launching has finished once the event loop runs: the launcher's startup notification ends then, before the
    // copy learns whether it runs or yields to another.
    QTimer::singleShot(0, &application, [&startupId] { X11StartupNotification::end(startupId); });
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    // The buses that answer as they should are there for the start; Qt's accessibility bridge, which starts
    // with the event loop, would otherwise wait there for a session bus that has not answered.
    if (desktopBuses) {
        desktopBuses->settleWithin(busesBeforeTheLoop);
        if (!desktopBuses->buses().session->isSettled()) AccessibilityBridgeBus::nameBeforeTheSessionBusAnswers();
    }
    const int status = QApplication::exec();
    // A copy that never ran (it yielded, stood aside, or was asked to quit before its turn) has nothing to
    // write or take down, and ends at once: as the application goes, Qt's font database asks for the font
    // configuration to free it, which loads the whole configuration and the font caches that the start never
    // needed, seconds on a loaded machine.
    if (!delegate.isRunning()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    runWorkLeftByTheShutdown();
    // The running system goes only once its writes are made: what it is made of may still be named by
    // them (the autostart entry's answer goes to the main executor). A disk that holds them past the bound
    // leaves their thread to the end of the process.
    if (!waitForWrites(*fileWriter)) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
