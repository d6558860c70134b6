// The single-instance rule between real processes: this test process plays one copy of the program
// (through the same channel and coordinator the program uses) and the built `nimbrel` program the
// other, both in a runtime folder of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ranges>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include "app/shell/BrandConfig.h"
#include "app/shell/BuildNumber.h"
#include "app/shell/InstanceChannel.h"
#include "app/shell/InstanceProtocol.h"
#include "app/shell/ShutdownLimits.h"
#include "app/shell/SingleInstanceCoordinator.h"
#include "app/shell/SingleInstanceLaunch.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileLock.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::conditionDeadlineMs;
using testing_support::processEventsUntil;
using testing_support::programPath;

using testing_support::qtApplication;

// The program's build and builds just below and above it, as build texts.
QString programBuild(int offset) {
    return QString::number(BuildNumber::parse(BrandConfig::build()) + offset);
}

class SingleInstanceProcessTest : public testing::Test {
protected:
    void SetUp() override {
        qtApplication();
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(std::filesystem::exists(programPath())) << "build the nimbrel target first";
        directory = std::filesystem::path(runtime.path().toStdString()) / "com.nimbrel.app";
        ASSERT_TRUE(InstanceProtocol::preparePrivateDirectory(directory));
    }

    void TearDown() override {
        for (QProcess* copy : {&program, &newcomer}) {
            if (copy->state() != QProcess::NotRunning) {
                copy->kill();
                copy->waitForFinished(conditionDeadlineMs);
            }
        }
    }

    // The program's files go to the test's folder too, never to the user's own.
    QProcessEnvironment programEnvironment() const {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), runtime.path() + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime.path() + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), runtime.path() + QStringLiteral("/state"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), runtime.path() + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    void startProgram(const QStringList& arguments = {}) { startProgram(arguments, programEnvironment()); }
    void startProgram(const QStringList& arguments, const QProcessEnvironment& environment) {
        start(program, arguments, environment);
    }
    static void start(QProcess& copy, const QStringList& arguments, const QProcessEnvironment& environment) {
        copy.setProcessEnvironment(environment);
        copy.setProgram(QString::fromStdString(programPath().string()));
        copy.setArguments(arguments);
        copy.start();
        ASSERT_TRUE(copy.waitForStarted(conditionDeadlineMs));
    }

    // The program listens on its socket once launch has proceeded and it runs.
    bool programRuns() { return listens(static_cast<pid_t>(program.processId())); }

    bool listens(pid_t processID) const {
        return std::filesystem::exists(directory / (std::to_string(processID) + ".socket"));
    }

    bool programEnded() { return program.state() == QProcess::NotRunning; }

    void expectCleanExit() {
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    QString programLog() { return QString::fromUtf8(program.readAllStandardError()); }

    // The hold on a copy: while this file is there, its start (on the slow disk) or its main thread goes
    // no further.
    QString hold() const { return runtime.filePath(QStringLiteral("hold")); }

    std::filesystem::path home() const { return runtime.path().toStdString(); }
    // Where the settings an earlier version left are, and where the start moves them.
    std::filesystem::path earlierSettings() const {
        return home() / "data" / "Nimbrel" / "Simulated" / "settings.json";
    }
    std::filesystem::path settingsFolder() const { return home() / "config" / "Nimbrel" / "Simulated"; }

    // The environment of a copy whose start goes no further than the move of the settings an earlier
    // version left while the hold is there: their write to the new folder waits on the slow disk. Its
    // socket listens from the start's first step on.
    QProcessEnvironment heldStartEnvironment() const {
        std::filesystem::create_directories(earlierSettings().parent_path());
        std::ofstream(earlierSettings()) << "{}";
        std::ofstream(hold().toStdString()) << "";
        auto environment = programEnvironment();
        testing_support::preload(environment, QStringLiteral(NIMBREL_SLOW_DISK));
        environment.insert(QStringLiteral("NIMBREL_SLOW_DISK_FOLDERS"),
                           QString::fromStdString(settingsFolder().string()));
        environment.insert(QStringLiteral("NIMBREL_SLOW_DISK_HELD_BY"), hold());
        return environment;
    }

    // Waits for the running program to write `text` to its log.
    bool programLogs(const QString& text) {
        QString log;
        return processEventsUntil([&] {
            log += programLog();
            return log.contains(text);
        });
    }

    QTemporaryDir runtime;
    std::filesystem::path directory;
    QProcess program;
    // A second copy of the program, started while the first one runs.
    QProcess newcomer;
};

TEST_F(SingleInstanceProcessTest, ALaunchWithTheSameBuildActivatesTheRunningCopyAndQuits) {
    InstanceChannel running(directory, programBuild(0));
    running.markStarted();
    ASSERT_TRUE(running.isListening());
    int activations = 0;
    int terminations = 0;
    QObject::connect(&running, &InstanceChannel::activationRequested, [&] { ++activations; });
    QObject::connect(&running, &InstanceChannel::terminationRequested, [&] { ++terminations; });

    startProgram();
    ASSERT_TRUE(processEventsUntil([&] { return programEnded() && activations > 0; }));
    expectCleanExit();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(terminations, 0);
    const QString log = programLog();
    EXPECT_TRUE(log.contains(QStringLiteral("yielding to existing Nimbrel instance build=") + programBuild(0)));
    EXPECT_TRUE(log.contains(QStringLiteral("nimbrel: Nimbrel is already running (process %1) and has shown its "
                                            "Settings window.\n")
                                 .arg(::getpid())))
        << log.toStdString();
}

// A copy whose main thread is held (this test's thread serves nothing until the launch says it waits) still
// tells its build, but has not come forward: the launch says that it waits for the answer, and that the
// copy has shown its Settings window only once it has.
TEST_F(SingleInstanceProcessTest, ALaunchSaysThatTheRunningCopyShowedItsSettingsWindowOnlyOnceItHas) {
    InstanceChannel running(directory, programBuild(0));
    running.markStarted();
    int activations = 0;
    QObject::connect(&running, &InstanceChannel::activationRequested, [&] { ++activations; });
    const QString waits = QStringLiteral(
                              "nimbrel: Nimbrel is already running (process %1) and is asked to show its "
                              "Settings window; waiting up to 30 s for its answer.\n")
                              .arg(::getpid());
    const QString shown =
        QStringLiteral("nimbrel: Nimbrel is already running (process %1) and has shown its Settings window.\n")
            .arg(::getpid());

    startProgram();
    QString log;
    ASSERT_TRUE(testing_support::waitUntil([&] { return log.contains(waits) || programEnded(); },
                                           [&] {
                                               program.waitForReadyRead(100);
                                               log += programLog();
                                               return true;
                                           }));
    EXPECT_TRUE(log.contains(waits)) << log.toStdString();
    EXPECT_FALSE(log.contains(shown)) << "said before the copy came forward: " << log.toStdString();
    EXPECT_EQ(activations, 0);

    ASSERT_TRUE(processEventsUntil([&] { return programEnded(); }));
    log += programLog();
    expectCleanExit();
    EXPECT_EQ(activations, 1);
    EXPECT_GT(log.indexOf(shown), log.indexOf(waits)) << log.toStdString();
}

// A launch that yields has nothing to take down: it ends at once, without the font configuration that Qt's
// teardown would read, here a FIFO that nobody writes (as a configuration read on a loaded machine takes
// its time).
TEST_F(SingleInstanceProcessTest, ALaunchThatYieldsEndsWithoutTakingDownWhatItNeverUsed) {
    InstanceChannel running(directory, programBuild(0));
    running.markStarted();
    const QString fonts = runtime.filePath(QStringLiteral("fonts.conf"));
    ASSERT_EQ(::mkfifo(fonts.toUtf8().constData(), 0600), 0);
    auto environment = programEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), fonts);

    startProgram({}, environment);
    ASSERT_TRUE(processEventsUntil([&] { return programEnded(); })) << programLog().toStdString();
    expectCleanExit();
    EXPECT_TRUE(programLog().contains(QStringLiteral("Nimbrel is already running")));
}

struct RequestedPlayCase {
    const char* name;
    // The running copy's build, from the program's own.
    int buildOffset;
    QStringList arguments;
    const char* played;
};

void PrintTo(const RequestedPlayCase& row, std::ostream* out) {
    *out << row.name;
}

class RequestedPlayTest : public SingleInstanceProcessTest, public testing::WithParamInterface<RequestedPlayCase> {};

// The demo or a scenario asked for while a copy runs would share the island's place, the hot key and the
// tray with it: it says so and ends, leaving the copy as it is whatever its build (neither brought
// forward, nor, where older, ended in the demo's favour).
TEST_P(RequestedPlayTest, LeavesTheRunningCopyAsItIsAndSaysWhyItDoesNotPlay) {
    const RequestedPlayCase& row = GetParam();
    InstanceChannel running(directory, programBuild(row.buildOffset));
    int requests = 0;
    QObject::connect(&running, &InstanceChannel::activationRequested, [&] { ++requests; });
    QObject::connect(&running, &InstanceChannel::terminationRequested, [&] { ++requests; });
    QStringList arguments = row.arguments;
    if (arguments.contains(QStringLiteral("--scenario"))) {
        const QString scenario = runtime.filePath(QStringLiteral("scenario.json"));
        std::ofstream(scenario.toStdString()) << "[]";
        arguments << scenario;
    }

    startProgram(arguments);
    ASSERT_TRUE(processEventsUntil([&] { return programEnded(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(requests, 0);
    const QString log = programLog();
    EXPECT_TRUE(log.contains(QStringLiteral("nimbrel: Nimbrel is already running (process %1); quit it to play the "
                                            "%2 here: the two would share the island's place, the hot key and the "
                                            "tray. The running copy is left as it is.\n")
                                 .arg(::getpid())
                                 .arg(QLatin1StringView(row.played))))
        << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RequestedPlayTest,
    testing::Values(RequestedPlayCase{"DemoBesideTheSameBuild", 0, {QStringLiteral("--demo")}, "demo"},
                    RequestedPlayCase{"DemoBesideAnOlderBuild", -1, {QStringLiteral("--demo")}, "demo"},
                    RequestedPlayCase{"ScenarioBesideTheSameBuild", 0, {QStringLiteral("--scenario")}, "scenario"}),
    [](const auto& row) { return std::string(row.param.name); });

// A launch kept from the launch lock (another launch hangs while it holds it) still yields to the copy that
// runs, rather than running beside it.
TEST_F(SingleInstanceProcessTest, ALaunchKeptFromTheLockStillYieldsToTheRunningCopy) {
    auto hangingLaunch = FileLock::open(InstanceProtocol::launchLockPath(directory));
    ASSERT_TRUE(hangingLaunch && hangingLaunch->tryLock());
    InstanceChannel running(directory, programBuild(0));
    running.markStarted();
    int activations = 0;
    QObject::connect(&running, &InstanceChannel::activationRequested, [&] { ++activations; });

    startProgram();
    // It waits for the lock as long as another launch may hold it.
    const auto lockWaitMs = static_cast<int>(SingleInstanceLaunch::launchLockTimeout.wholeSeconds() * 1000);
    ASSERT_TRUE(
        processEventsUntil([&] { return programEnded() && activations > 0; }, lockWaitMs + conditionDeadlineMs));
    expectCleanExit();
    const QString log = programLog();
    EXPECT_TRUE(log.contains(QStringLiteral("single-instance rule applied without it"))) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("nimbrel: Another launch of Nimbrel is under way; waiting up to 45 s for it to "
                                       "finish.\n")),
              1)
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("yielding to existing Nimbrel instance"))) << log.toStdString();
}

TEST_F(SingleInstanceProcessTest, ANewerLaunchRunsOnceTheOlderCopyHasQuit) {
    auto older = std::make_unique<InstanceChannel>(directory, programBuild(-1));
    bool asked = false;
    QObject::connect(older.get(), &InstanceChannel::terminationRequested, [&] { asked = true; });

    startProgram();
    ASSERT_TRUE(processEventsUntil([&] { return asked; }));
    EXPECT_FALSE(programRuns()) << "it waits for the older copy";
    older.reset();
    ASSERT_TRUE(processEventsUntil([&] { return programRuns(); }));

    program.terminate();
    ASSERT_TRUE(processEventsUntil([&] { return programEnded(); }));
    expectCleanExit();
    const QString log = programLog();
    EXPECT_TRUE(log.contains(QStringLiteral("newer Nimbrel build=") + programBuild(0) +
                             QStringLiteral(" requested older instance termination")));
    EXPECT_FALSE(log.contains(QStringLiteral("takeover timeout")));
}

// An older copy asked to quit may take its end's whole bound for its last writes: the newer one waits
// for it to end, and reads none of the files it still writes.
TEST_F(SingleInstanceProcessTest, ANewerLaunchWaitsWhileTheOlderCopyMakesItsLastWrites) {
    auto older = std::make_unique<InstanceChannel>(directory, programBuild(-1));
    bool asked = false;
    QObject::connect(older.get(), &InstanceChannel::terminationRequested, [&] { asked = true; });

    startProgram();
    ASSERT_TRUE(processEventsUntil([&] { return asked; }));
    // Its writes alone may take their whole bound, after the shutdown's own work.
    const auto ending = std::chrono::duration_cast<std::chrono::milliseconds>(ShutdownLimits::lastWrites) +
                        std::chrono::seconds(1);
    EXPECT_FALSE(processEventsUntil([&] { return programRuns(); }, static_cast<int>(ending.count())))
        << "it went on while the older copy was still writing";
    older.reset();
    ASSERT_TRUE(processEventsUntil([&] { return programRuns(); }));

    program.terminate();
    ASSERT_TRUE(processEventsUntil([&] { return programEnded(); }));
    expectCleanExit();
    EXPECT_FALSE(programLog().contains(QStringLiteral("takeover timeout")));
}

TEST_F(SingleInstanceProcessTest, ANewerLaunchRunsAnywayWhenTheOlderCopyStays) {
    InstanceChannel stubborn(directory, QStringLiteral("1.2"));  // not an integer: build 0
    startProgram();
    ASSERT_TRUE(processEventsUntil([&] { return programRuns(); }));
    EXPECT_TRUE(programLogs(QStringLiteral("other instance did not exit within takeover timeout")));
    EXPECT_TRUE(stubborn.isListening());
}

TEST_F(SingleInstanceProcessTest, ANewcomerYieldsToTheRunningProgramOrMakesItQuit) {
    startProgram();
    ASSERT_TRUE(processEventsUntil([&] { return programRuns(); }));

    // A socket file that nobody listens on any more, left by a crashed copy.
    const QString stale = InstanceProtocol::socketPath(directory, 2'000'000'000);
    {
        QLocalServer crashed;
        crashed.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(crashed.listen(stale));
        ::shutdown(static_cast<int>(crashed.socketDescriptor()), SHUT_RDWR);
        ::close(static_cast<int>(crashed.socketDescriptor()));
    }

    const auto sameBuild = SingleInstanceCoordinator::check(directory, programBuild(0));
    EXPECT_EQ(sameBuild.kind, SingleInstanceVerdict::Kind::yield);
    EXPECT_EQ(sameBuild.runningCopy, program.processId());
    EXPECT_FALSE(programEnded());

    auto verdict = SingleInstanceCoordinator::check(directory, programBuild(1));
    EXPECT_EQ(verdict.kind, SingleInstanceVerdict::Kind::proceed);
    ASSERT_EQ(verdict.older.size(), 1u);
    verdict.older[0]->requestTermination();
    ASSERT_TRUE(processEventsUntil([&] { return programEnded(); }));
    expectCleanExit();
    EXPECT_TRUE(processEventsUntil([&] { return verdict.older[0]->isTerminated(); }));
    EXPECT_FALSE(QFile::exists(stale));
}

// Another process of the user holds more connections to the running copy than it keeps open, and says
// nothing on them: a newcomer still learns the copy's build and yields to it.
TEST_F(SingleInstanceProcessTest, QuietConnectionsHeldOnTheSocketDoNotHideTheRunningCopy) {
    startProgram();
    ASSERT_TRUE(processEventsUntil([&] { return programRuns(); }));
    std::vector<std::unique_ptr<QLocalSocket>> quiet;
    for (int count = 0; count < 12; ++count) {
        quiet.push_back(std::make_unique<QLocalSocket>());
        quiet.back()->connectToServer(InstanceProtocol::socketPath(directory, static_cast<pid_t>(program.processId())));
        ASSERT_TRUE(quiet.back()->waitForConnected());
    }

    EXPECT_EQ(SingleInstanceCoordinator::check(directory, programBuild(0)).kind, SingleInstanceVerdict::Kind::yield);
    EXPECT_FALSE(programEnded());
}

// Copies started at the same moment take turns at the check: one runs, every other one yields to it.
TEST_F(SingleInstanceProcessTest, CopiesStartedAtOnceLeaveExactlyOneRunning) {
    std::vector<std::string> environmentText;
    for (const QString& entry : programEnvironment().toStringList()) {
        environmentText.push_back(entry.toStdString());
    }
    std::vector<char*> environment;
    for (auto& entry : environmentText) {
        environment.push_back(entry.data());
    }
    environment.push_back(nullptr);
    std::string path = programPath().string();
    std::array<char*, 2> arguments{path.data(), nullptr};
    const FileDescriptor quiet(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(quiet.isValid());

    for (int round = 0; round < 8; ++round) {
        // Each child waits after its fork until every write end of this pipe is closed, so that all
        // of them start the program at the same moment.
        std::array<int, 2> barrier{};
        ASSERT_EQ(::pipe2(barrier.data(), O_CLOEXEC), 0);
        std::map<pid_t, int> copies;  // process id → wait status, -1 while it runs
        for (int index = 0; index < 12; ++index) {
            const pid_t child = ::fork();
            if (child == 0) {
                char byte = 0;
                ::close(barrier[1]);
                [[maybe_unused]] const auto released = ::read(barrier[0], &byte, 1);
                ::dup2(quiet.get(), STDOUT_FILENO);
                ::dup2(quiet.get(), STDERR_FILENO);
                ::execve(arguments[0], arguments.data(), environment.data());
                ::_exit(127);
            }
            EXPECT_GT(child, 0) << "fork failed";
            if (child < 0) {
                break;
            }
            copies[child] = -1;
        }
        ::close(barrier[1]);
        ::close(barrier[0]);

        const auto running = [&] {
            for (auto& [processID, status] : copies) {
                if (status == -1 && ::waitpid(processID, &status, WNOHANG) != processID) {
                    status = -1;
                }
            }
            return std::ranges::count(copies | std::views::values, -1);
        };
        // Twelve copies under the sanitizers on one busy core take more than a minute to start.
        const bool settled = processEventsUntil(
            [&] {
                return running() == 1 && std::ranges::any_of(copies, [&](const auto& copy) {
                           return copy.second == -1 && listens(copy.first);
                       });
            },
            3 * testing_support::conditionDeadlineMs);
        EXPECT_TRUE(settled) << "round " << round << ": " << running() << " copies still run";
        for (auto& [processID, status] : copies) {
            if (status == -1) {
                ::kill(processID, settled ? SIGTERM : SIGKILL);
                ::waitpid(processID, &status, 0);
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            }
        }
        if (!settled) {
            break;
        }
    }
}

// Ten launches at once, while the one that runs among them starts (held on the slow disk): the nine others
// ask it together and wait for its answer, end as soon as it has started, and it comes forward once.
TEST_F(SingleInstanceProcessTest, TenLaunchesAtOnceWaitTogetherForTheOneThatRunsWhichComesForwardOnce) {
    const QProcessEnvironment environment = heldStartEnvironment();
    std::vector<std::unique_ptr<QProcess>> copies;
    std::map<QProcess*, QString> logs;
    for (int launch = 0; launch < 10; ++launch) {
        copies.push_back(std::make_unique<QProcess>());
        start(*copies.back(), {}, environment);
    }
    const auto read = [&] {
        for (const auto& copy : copies) {
            logs[copy.get()] += QString::fromUtf8(copy->readAllStandardError());
        }
    };
    QProcess* running = nullptr;
    const auto others = [&] {
        return copies | std::views::transform([](const auto& copy) { return copy.get(); }) |
               std::views::filter([&](QProcess* copy) { return copy != running; });
    };
    const auto asked = [&] {
        read();
        for (const auto& copy : copies) {
            if (listens(static_cast<pid_t>(copy->processId()))) {
                running = copy.get();
            }
        }
        return running != nullptr && std::ranges::all_of(others(), [&](QProcess* copy) {
                   return logs[copy].contains(QStringLiteral("asking existing Nimbrel instance"));
               });
    };
    // Ten copies under the sanitizers on one busy core take more than a minute to start.
    ASSERT_TRUE(processEventsUntil(asked, 3 * conditionDeadlineMs))
        << "the launches did not all ask the copy that runs";
    std::filesystem::remove(hold().toStdString());

    ASSERT_TRUE(processEventsUntil([&] {
        return std::ranges::all_of(others(), [](QProcess* copy) { return copy->state() == QProcess::NotRunning; });
    }));
    read();
    // A launch that waited longer than its patience says so.
    const QString yielded =
        QStringLiteral("nimbrel: Nimbrel is already running (process %1)").arg(running->processId());
    for (QProcess* copy : others()) {
        EXPECT_EQ(copy->exitCode(), 0) << logs[copy].toStdString();
        EXPECT_TRUE(logs[copy].contains(yielded)) << logs[copy].toStdString();
    }
    ASSERT_NE(running->state(), QProcess::NotRunning);
    running->terminate();
    ASSERT_TRUE(processEventsUntil([&] { return running->state() == QProcess::NotRunning; }));
    read();
    EXPECT_EQ(logs[running].count(QStringLiteral("coming forward for another launch")), 1)
        << logs[running].toStdString();
}

// Launches made together may reach their checks one after another, long after the copy that runs has come
// forward for the first of them (on a loaded machine they reach them over seconds). Here each launch waits
// for the launch lock and is stopped there, and is let go on only once the one before has ended and the
// copy has served its request. The coming forward for the first served them all.
TEST_F(SingleInstanceProcessTest, LaunchesMadeTogetherThatAskOneAfterAnotherBringTheRunningCopyForwardOnce) {
    InstanceChannel running(directory, programBuild(0));
    running.markStarted();
    int activations = 0;
    QObject::connect(&running, &InstanceChannel::activationRequested, [&] { ++activations; });
    auto otherLaunch = FileLock::open(InstanceProtocol::launchLockPath(directory));
    ASSERT_TRUE(otherLaunch && otherLaunch->tryLock());
    auto environment = programEnvironment();
    environment.insert(QStringLiteral("NIMBREL_START_STEPS"), QStringLiteral("1"));
    std::vector<std::unique_ptr<QProcess>> launches;
    for (int launch = 0; launch < 10; ++launch) {
        launches.push_back(std::make_unique<QProcess>());
        start(*launches.back(), {}, environment);
    }
    std::map<QProcess*, QString> logs;
    for (const auto& launch : launches) {
        ASSERT_TRUE(processEventsUntil([&] {
            logs[launch.get()] += QString::fromUtf8(launch->readAllStandardError());
            return logs[launch.get()].contains(QStringLiteral("event loop running"));
        })) << "the launch does not wait for the lock";
        ASSERT_EQ(::kill(static_cast<pid_t>(launch->processId()), SIGSTOP), 0);
    }
    otherLaunch.reset();

    for (const auto& launch : launches) {
        ASSERT_EQ(::kill(static_cast<pid_t>(launch->processId()), SIGCONT), 0);
        ASSERT_TRUE(processEventsUntil([&] { return launch->state() == QProcess::NotRunning; }));
        // The request it was answered for has been passed on by then.
        QCoreApplication::processEvents();
        logs[launch.get()] += QString::fromUtf8(launch->readAllStandardError());
        EXPECT_EQ(launch->exitCode(), 0) << logs[launch.get()].toStdString();
        EXPECT_TRUE(logs[launch.get()].contains(QStringLiteral("has shown its Settings window.")))
            << logs[launch.get()].toStdString();
    }
    EXPECT_EQ(activations, 1);
}

// A copy stopped during its start (Ctrl+Z in a terminal) answers nothing. A newcomer takes it neither for
// an older copy, which it would ask to quit and then run beside, nor for a copy to yield to: it says so and
// ends. The stopped copy, let go on, runs as the only copy on the settings it moved, and a later launch
// yields to it.
TEST_F(SingleInstanceProcessTest, ANewcomerNeitherReplacesNorJoinsACopyStoppedInItsStart) {
    startProgram({}, heldStartEnvironment());
    // It has let the launch lock go, so the newcomer checks at once.
    ASSERT_TRUE(processEventsUntil([&] {
        auto lock = FileLock::open(InstanceProtocol::launchLockPath(directory));
        return programRuns() && lock && lock->tryLock();
    }));
    const auto stopped = static_cast<pid_t>(program.processId());
    ASSERT_EQ(::kill(stopped, SIGSTOP), 0);
    // Its start goes on once the copy does.
    std::filesystem::remove(hold().toStdString());

    start(newcomer, {}, programEnvironment());
    ASSERT_TRUE(processEventsUntil([&] { return newcomer.state() == QProcess::NotRunning; }))
        << "the newcomer stays: " << newcomer.readAllStandardError().toStdString();
    const QString newcomerLog = QString::fromUtf8(newcomer.readAllStandardError());
    EXPECT_EQ(newcomer.exitCode(), SingleInstanceLaunch::alreadyRunningStatus) << newcomerLog.toStdString();
    EXPECT_TRUE(newcomerLog.contains(QStringLiteral("nimbrel: Nimbrel is already running (process %1) but does not "
                                                    "answer: it may be stopped (Ctrl+Z)")
                                         .arg(stopped)))
        << newcomerLog.toStdString();
    EXPECT_FALSE(newcomerLog.contains(QStringLiteral("requested older instance termination")))
        << newcomerLog.toStdString();

    ASSERT_EQ(::kill(stopped, SIGCONT), 0);
    ASSERT_TRUE(programLogs(QStringLiteral("started (application ID")));
    QProcess later;
    start(later, {}, programEnvironment());
    ASSERT_TRUE(processEventsUntil([&] { return later.state() == QProcess::NotRunning; }));
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_TRUE(
        QString::fromUtf8(later.readAllStandardError())
            .contains(QStringLiteral("Nimbrel is already running (process %1) and has shown its Settings window.")
                          .arg(stopped)));

    program.terminate();
    ASSERT_TRUE(processEventsUntil([&] { return programEnded(); }));
    expectCleanExit();
    EXPECT_TRUE(std::filesystem::exists(settingsFolder() / "settings.json")) << "the start moved the earlier settings";
    EXPECT_FALSE(std::filesystem::exists(earlierSettings())) << "written again where they were moved from";
}

// A copy told to quit while its main thread cannot serve the signal yet, by a quit signal as soon as its
// socket appears while its start waits on a slow disk, or while its main thread is held (as a debugger
// holds it) once it runs: the copy ends once its main thread goes on. A newcomer started meanwhile must
// not yield to it, for nothing would run then: it waits for that end, and runs.
class HeldCopyToldToQuitTest : public SingleInstanceProcessTest {
protected:
    void tellTheCopyToQuit() { ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0); }

    // Starts the newcomer, lets the first copy go on once the newcomer has decided, and expects the first
    // copy gone and the newcomer running.
    void expectANewcomerToRunOnceTheCopyHasGone() {
        start(newcomer, {}, programEnvironment());
        QString newcomerLog;
        const auto newcomerLogs = [&](const QString& text) {
            newcomerLog += QString::fromUtf8(newcomer.readAllStandardError());
            return newcomerLog.contains(text);
        };
        ASSERT_TRUE(processEventsUntil([&] {
            return newcomerLogs(QStringLiteral("is ending; waiting for its end")) ||
                   newcomer.state() == QProcess::NotRunning;
        }));
        ASSERT_NE(newcomer.state(), QProcess::NotRunning) << "it yielded to the copy told to quit\n"
                                                          << newcomerLog.toStdString();
        ASSERT_FALSE(programEnded()) << "the copy was not held";
        std::filesystem::remove(hold().toStdString());

        ASSERT_TRUE(processEventsUntil([&] { return programEnded(); }));
        expectCleanExit();
        EXPECT_TRUE(processEventsUntil([&] {
            return listens(static_cast<pid_t>(newcomer.processId())) &&
                   newcomerLogs(QStringLiteral("started (application ID"));
        })) << newcomerLog.toStdString();
        EXPECT_FALSE(newcomerLog.contains(QStringLiteral("already running"))) << newcomerLog.toStdString();
        newcomer.terminate();
        EXPECT_TRUE(newcomer.waitForFinished(conditionDeadlineMs));
        EXPECT_EQ(newcomer.exitCode(), 0);
    }
};

TEST_F(HeldCopyToldToQuitTest, DuringItsStartOnASlowDisk) {
    startProgram({}, heldStartEnvironment());
    ASSERT_TRUE(processEventsUntil([&] { return programRuns(); }));

    tellTheCopyToQuit();
    expectANewcomerToRunOnceTheCopyHasGone();
    EXPECT_TRUE(std::filesystem::exists(settingsFolder() / "settings.json")) << "the start moved the earlier settings";
}

TEST_F(HeldCopyToldToQuitTest, WhileItsMainThreadIsHeld) {
    auto environment = programEnvironment();
    testing_support::preload(environment, QStringLiteral(NIMBREL_HELD_MAIN_THREAD));
    environment.insert(QStringLiteral("NIMBREL_MAIN_THREAD_HELD_BY"), hold());
    startProgram({}, environment);
    ASSERT_TRUE(programLogs(QStringLiteral("started (application ID")));
    std::ofstream(hold().toStdString()) << "";
    // The signal wakes the main thread, which the hold keeps from serving it.
    tellTheCopyToQuit();
    ASSERT_TRUE(processEventsUntil([&] { return QFile::exists(hold() + QStringLiteral(".held")); }));

    expectANewcomerToRunOnceTheCopyHasGone();
}

// Needs root to connect as another user; the socket is opened to everyone so that only the channel's
// own check stands in the way.
TEST_F(SingleInstanceProcessTest, RequestsFromAnotherUserGoUnanswered) {
    if (::getuid() != 0) {
        GTEST_SKIP() << "needs root to connect as another user";
    }
    InstanceChannel running(directory, programBuild(0));
    const std::string path = running.socketPath().toStdString();
    ::chmod(runtime.path().toUtf8().constData(), 0755);
    ::chmod(directory.c_str(), 0755);
    ::chmod(path.c_str(), 0777);

    const pid_t child = ::fork();
    if (child == 0) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::setuid(65534) != 0 || ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            ::_exit(2);
        }
        const char request[] = "build\n";
        [[maybe_unused]] const auto sent = ::write(client, request, sizeof(request) - 1);
        char answer[16];
        ::_exit(::read(client, answer, sizeof(answer)) > 0 ? 1 : 0);
    }
    int status = -1;
    ASSERT_TRUE(processEventsUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the other user got an answer; 2: it could not connect";
}

}  // namespace
}  // namespace nimbrel
