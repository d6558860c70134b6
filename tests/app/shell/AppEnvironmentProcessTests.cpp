// The built `nimbrel` program run headless on a scenario of its own, in folders of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDataStream>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include "app/design/LocalizedFormat.h"
#include "app/shell/BrandConfig.h"
#include "app/shell/BuildNumber.h"
#include "app/shell/DisplayOpeningCheck.h"
#include "app/shell/InstanceProtocol.h"
#include "app/shell/RunningCopy.h"
#include "app/shell/ShutdownLimits.h"
#include "app/shell/SingleInstanceCoordinator.h"
#include "app/shell/SingleInstanceLaunch.h"
#include "core/settings/SettingsMigrator.h"
#include "core/time/TimerSnapshot.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileLock.h"
#include "platform/files/FileSystemClient.h"
#include "platform/files/LocalFileSystemClient.h"
#include "platform/files/StateStore.h"
#include "tests/app/shell/ProgramWindowMover.h"
#include "tests/app/shell/StartupNotificationListener.h"
#include "tests/support/CaseName.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/QtApplication.h"
#include "tests/support/TestMprisPlayer.h"
#include "tests/support/XvfbServer.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

using testing_support::programPath;

using testing_support::conditionDeadlineMs;
using testing_support::processEventsUntil;

// How long a test waits for a moment of the demo's round: the round's own 15 to 48 s and, on a loaded
// machine, a start that alone may take as long.
constexpr int demoWaitMs = 90000;

class HeadlessProgramTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::qtApplication();
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(std::filesystem::exists(programPath())) << "build the nimbrel target first";
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(conditionDeadlineMs);
        }
    }

    std::filesystem::path folder(const char* name) const {
        return std::filesystem::path(home.path().toStdString()) / name;
    }
    // The person's settings, which a run on the simulated system leaves alone, and that run's own.
    std::filesystem::path personalSettingsFile() const { return folder("config") / "Nimbrel" / "settings.json"; }
    std::filesystem::path settingsFile() const { return folder("config") / "Nimbrel" / "Simulated" / "settings.json"; }

    // Runs the program on `scenario`, with `moreArguments` after the scenario's.
    void start(const std::string& scenario, const QStringList& moreArguments = {}) {
        const auto scenarioFile = folder("scenario.json");
        std::ofstream(scenarioFile) << scenario;
        launch(QStringList{QStringLiteral("--scenario"), QString::fromStdString(scenarioFile.string())} +
               moreArguments);
    }

    // Runs the program with the arguments; headless, without a scenario it plays its built-in demo.
    void launch(const QStringList& arguments) {
        launch(arguments,
               testing_support::programEnvironmentIn(home.path().toStdString(), QStringLiteral("offscreen")));
    }
    void launch(const QStringList& arguments, QProcessEnvironment environment) {
        environment.insert(QStringLiteral("NIMBREL_LOG_PRIVATE"), QStringLiteral("1"));
        program.setProcessEnvironment(environment);
        program.setProgram(QString::fromStdString(programPath().string()));
        program.setArguments(arguments);
        program.start();
        ASSERT_TRUE(program.waitForStarted(conditionDeadlineMs));
    }

    // Waits for a line of standard output that begins with `prefix`.
    bool waitForLine(const std::string& prefix) {
        return waitForOutput(
            [&] { return output.starts_with(prefix) || output.find("\n" + prefix) != std::string::npos; });
    }
    // Waits until the standard output read so far holds `text`.
    bool waitForText(const std::string& text, int timeoutMs = conditionDeadlineMs) {
        return waitForOutput([&] { return output.find(text) != std::string::npos; }, timeoutMs);
    }
    bool waitForOutput(const std::function<bool()>& holds, int timeoutMs = conditionDeadlineMs) {
        return processEventsUntil(
            [&] {
                output += program.readAllStandardOutput().toStdString();
                return holds();
            },
            timeoutMs);
    }

    // An X server and a session bus of the test's own for a desktop run, and the program's environment on
    // them; false, with `failure` saying why, when either cannot start.
    bool startDesktop(std::string& failure) {
        desktopDisplay = testing_support::startXvfb(failure);
        if (!desktopDisplay) return false;
        try {
            desktopBus = std::make_unique<testing_support::PrivateBus>();
        } catch (const std::runtime_error& error) {
            failure = error.what();
            return false;
        }
        desktop = testing_support::programEnvironmentIn(home.path().toStdString(), QStringLiteral("xcb"));
        desktop.insert(QStringLiteral("DISPLAY"), QString::fromStdString(":" + desktopDisplay->readyLine()));
        desktop.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(desktopBus->address()));
        return true;
    }

    // The environment with a disk on which each flush of the `folders` and of the files directly in them
    // takes `milliseconds`.
    static QProcessEnvironment onASlowDisk(QProcessEnvironment environment,
                                           const std::vector<std::filesystem::path>& folders, int milliseconds) {
        QStringList slow;
        for (const auto& slowFolder : folders)
            slow.append(QString::fromStdString(slowFolder.string()));
        testing_support::preload(environment, QStringLiteral(NIMBREL_SLOW_DISK));
        environment.insert(QStringLiteral("NIMBREL_SLOW_DISK_FOLDERS"), slow.join(QLatin1Char(':')));
        environment.insert(QStringLiteral("NIMBREL_SLOW_DISK_MILLISECONDS"), QString::number(milliseconds));
        return environment;
    }

    // The environment of a run on the X server, with no session bus.
    QProcessEnvironment onXServer(const testing_support::SpawnedServer& xvfb) const {
        auto environment = testing_support::programEnvironmentIn(home.path().toStdString(), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(":" + xvfb.readyLine()));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QString::fromStdString("unix:path=" + folder("no-bus").string()));
        return environment;
    }
    // Waits until the program logs that it started, adding what it logs to `log`.
    bool waitForStart(std::string& log) {
        return processEventsUntil(
            [&] {
                log += program.readAllStandardError().toStdString();
                return log.find("started (application ID") != std::string::npos;
            },
            60000);
    }

    // Only to a program that still runs: a gone one has no process id, and a signal to process 0 would go
    // to this test's whole process group.
    void send(int signalNumber) {
        const auto pid = static_cast<pid_t>(program.processId());
        if (program.state() == QProcess::Running && pid > 0) {
            ::kill(pid, signalNumber);
        }
    }

    void expectNormalExit() {
        ASSERT_TRUE(program.waitForFinished(conditionDeadlineMs));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    void terminate() {
        send(SIGTERM);
        expectNormalExit();
    }

    // The instance sockets the runs left in their folder.
    int instanceSockets() const {
        const auto sockets = folder("runtime") / "com.nimbrel.app";
        std::error_code error;
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(sockets, error)) {
            count += entry.path().extension() == ".socket" ? 1 : 0;
        }
        return count;
    }

    QTemporaryDir home;
    QProcess program;
    std::string output;
    // Those of `startDesktop`.
    std::unique_ptr<testing_support::SpawnedServer> desktopDisplay;
    std::unique_ptr<testing_support::PrivateBus> desktopBus;
    QProcessEnvironment desktop;
};

// Each signal that asks the program to end: an edit still waiting for its save is written.
class QuitSignalTest : public HeadlessProgramTest, public testing::WithParamInterface<int> {};

TEST_P(QuitSignalTest, WritesASettingsEditThatWasStillWaitingForItsSave) {
    start(R"([{"at": 0, "set": {"editSettings": {"general": {"peekDurationSeconds": 7}}}}])");
    // The edit is applied as the scenario starts, right after start-up.
    ASSERT_TRUE(waitForLine("mode compact")) << output;
    ASSERT_FALSE(std::filesystem::exists(settingsFile())) << "the edit's save was due before the test got here";

    send(GetParam());
    expectNormalExit();

    const auto stored = LocalFileSystemClient().read(settingsFile());
    ASSERT_EQ(stored.status, FileSystemClient::ReadResult::Status::read);
    EXPECT_EQ(SettingsMigrator::load(stored.bytes).general.peekDurationSeconds, 7);
    EXPECT_FALSE(std::filesystem::exists(personalSettingsFile())) << "a scenario keeps its settings apart";
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, testing::Values(SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& signal) { return std::string(sigabbrev_np(signal.param)); });

// Whether the process has its handler for `signalNumber` installed ("SigCgt" in its status), or has read
// at least `bytes` in all.
// Whether the mask of the process's main thread named `field` ("SigCgt:" for its handlers, "SigBlk:" for the
// signals it holds back) has the signal.
bool statusMaskHas(pid_t process, const std::string& field, int signalNumber) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) {
            return (std::stoull(line.substr(field.size()), nullptr, 16) >> (signalNumber - 1) & 1U) != 0;
        }
    }
    return false;
}

bool catchesOrHasRead(pid_t process, int signalNumber, std::uintmax_t bytes) {
    if (statusMaskHas(process, "SigCgt:", signalNumber)) return true;
    std::ifstream io("/proc/" + std::to_string(process) + "/io");
    for (std::string line; std::getline(io, line);) {
        if (line.starts_with("rchar:")) {
            return std::stoull(line.substr(6)) >= bytes;
        }
    }
    return false;
}

// A large scenario file takes a while to read and check: a quit request that comes meanwhile, once the
// file is read, ends the program in order rather than killing it.
TEST_F(HeadlessProgramTest, AQuitRequestWhileTheScenarioFileIsReadEndsInOrder) {
    const auto scenarioFile = folder("scenario.json");
    {
        std::ofstream scenario(scenarioFile);
        scenario << '[';
        for (int step = 0; step < 500'000; ++step) {
            scenario << (step == 0 ? "" : ",") << R"({"at": 86400, "set": {}})";
        }
        scenario << ']';
    }
    const auto size = std::filesystem::file_size(scenarioFile);
    ASSERT_LT(size, FileSystemClient::maximumReadSize);
    launch({QStringLiteral("--scenario"), QString::fromStdString(scenarioFile.string())});
    const auto pid = static_cast<pid_t>(program.processId());
    ASSERT_TRUE(processEventsUntil([&] { return catchesOrHasRead(pid, SIGTERM, size); }, 60000));

    send(SIGTERM);
    // The program ends once it has read and checked the whole file, which under the sanitizers on two busy
    // cores takes longer than the minute other waits allow.
    ASSERT_TRUE(program.waitForFinished(300000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(instanceSockets(), 0);
}

// What a quit signal found when it came, and how the program ended.
struct QuitAtAMoment {
    int milliseconds = 0;
    // The program's libraries (Qt's above all) were loaded, or being loaded.
    bool librariesMapped = false;
    // Held back or caught: in the program's charge.
    bool held = false;
    bool caught = false;
    int status = -1;
};

// Runs the program and sends it SIGTERM `milliseconds` after its exec: fork and exec by hand, so that the
// moment counts from the exec itself (a pipe closed on exec tells it).
QuitAtAMoment quitAfterExec(const std::vector<std::string>& arguments, const QProcessEnvironment& environment,
                            int milliseconds) {
    std::vector<std::string> variables;
    for (const QString& variable : environment.toStringList())
        variables.push_back(variable.toStdString());
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    for (const std::string& variable : variables)
        envp.push_back(const_cast<char*>(variable.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    std::array<int, 2> execed{};
    if (::pipe2(execed.data(), O_CLOEXEC) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(execed[1]);
    char ignored = 0;
    while (::read(execed[0], &ignored, 1) < 0 && errno == EINTR) {
    }
    ::close(execed[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));

    QuitAtAMoment moment{.milliseconds = milliseconds};
    std::ifstream maps("/proc/" + std::to_string(child) + "/maps");
    for (std::string line; std::getline(maps, line);)
        moment.librariesMapped |= line.find("libQt6Core") != std::string::npos;
    moment.held = statusMaskHas(child, "SigBlk:", SIGTERM);
    moment.caught = statusMaskHas(child, "SigCgt:", SIGTERM);
    ::kill(child, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return moment;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    moment.status = status;
    return moment;
}

std::string describeQuit(const QuitAtAMoment& moment) {
    return std::to_string(moment.milliseconds) + " ms after exec: libraries " +
           (moment.librariesMapped ? "mapped" : "not mapped") + ", held " + (moment.held ? "yes" : "no") + ", caught " +
           (moment.caught ? "yes" : "no") + ", status " + std::to_string(moment.status);
}

// A quit signal at any moment after the exec ends the program in order: the quit signals are held back
// before the program's libraries load, and caught once the program runs.
TEST_F(HeadlessProgramTest, AQuitSignalAtAnyMomentAfterExecEndsTheProgramInOrder) {
    const auto scenarioFile = folder("scenario.json");
    std::ofstream(scenarioFile) << "[]";
    const auto environment =
        testing_support::programEnvironmentIn(home.path().toStdString(), QStringLiteral("offscreen"));
    // Where the loading falls after the exec depends on the machine's load: the moments are swept again
    // until one of them lands in it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    int inTheLoading = 0;
    while (inTheLoading == 0 && std::chrono::steady_clock::now() < deadline && !HasFailure()) {
        for (const int milliseconds : {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30, 40, 60, 100, 200}) {
            const QuitAtAMoment moment =
                quitAfterExec({programPath().string(), "--scenario", scenarioFile.string()}, environment, milliseconds);
            if (moment.held || moment.caught) {
                EXPECT_TRUE(WIFEXITED(moment.status) && WEXITSTATUS(moment.status) == 0) << describeQuit(moment);
            }
            EXPECT_TRUE(!moment.librariesMapped || moment.held || moment.caught)
                << "the program's libraries load while a quit signal still ends it: " << describeQuit(moment);
            inTheLoading += moment.held && !moment.caught ? 1 : 0;
        }
    }
    EXPECT_GT(inTheLoading, 0) << "no signal came while the program's libraries loaded";
}

TEST_F(HeadlessProgramTest, ABurstOfTerminationRequestsEndsWithANormalExit) {
    start(R"([])");
    ASSERT_TRUE(waitForLine("mode compact")) << output;
    // Spread over the program's shutdown, so that later ones arrive while it tears down; through a
    // descriptor of the process, so that none reaches another process once it is gone.
    const FileDescriptor process(static_cast<int>(::syscall(SYS_pidfd_open, program.processId(), 0)));
    ASSERT_TRUE(process.isValid());
    for (int count = 0; count < 50; ++count) {
        ::syscall(SYS_pidfd_send_signal, process.get(), SIGTERM, nullptr, 0);
        ::usleep(2000);
    }
    expectNormalExit();
}

TEST_F(HeadlessProgramTest, ABrokenPipeDoesNotEndTheProgram) {
    start(R"([])");
    ASSERT_TRUE(waitForLine("mode compact")) << output;
    send(SIGPIPE);
    terminate();
}

// A player that hangs holds its runner's thread in a script until the script's 3 s time-out; a quit
// request that comes meanwhile ends the program at once, without waiting for a wake the stopped main
// loop would never deliver, and without a reply from the runner's thread arriving after the main
// executor has gone.
TEST_F(HeadlessProgramTest, AQuitWhileAPlayerHangsEndsTheProgramPromptly) {
    start(R"([{"at": 0, "set": {
        "installedApplications": ["org.gnome.Music"], "runningApplications": ["org.gnome.Music"],
        "editSettings": {"sources": {"appleMusicEnabled": true}},
        "musicPlayer": {"state": "playing", "hangs": true, "tracks": [{"name": "Held"}]}}}])");
    ASSERT_TRUE(waitForLine("mode compact")) << output;
    // Well inside the first script's time-out.
    processEventsUntil([] { return false; }, 1000);

    send(SIGTERM);
    ASSERT_TRUE(program.waitForFinished(conditionDeadlineMs))
        << "the program still runs a minute after the quit request";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(HeadlessProgramTest, ReportsTheTestEventFromItsPeekToItsEnd) {
    start(R"([{"at": 0, "set": {"sendTestEvent": true}}])");

    const std::string peek = "\npeek  appMessage  Test event, The pipeline works end to end.\n";
    ASSERT_TRUE(waitForText(peek)) << output;
    ASSERT_TRUE(waitForOutput([&] { return output.find("mode compact\n", output.find(peek)) != std::string::npos; }))
        << output;

    terminate();
}

// The demo starts a 3 s countdown 5 s into its round: its start peeks, and so does its finish, which
// reaches the island because no system notification can be posted.
TEST_F(HeadlessProgramTest, TheDemoShowsACountdownAndItsFinish) {
    launch({});

    ASSERT_TRUE(waitForText("\npeek  timer  0:03\n")) << output;
    ASSERT_TRUE(waitForText("\npeek  timer  Timer finished\n")) << output;
    EXPECT_LT(output.find("\npeek  timer  0:03\n"), output.find("\npeek  timer  Timer finished\n")) << output;

    terminate();
}

// The Focus source, once switched on, takes its baseline; turning the Work Focus on and off then peeks
// twice (the store's files are written by the simulated system and read for real), each line saying
// what the island shows once.
TEST_F(HeadlessProgramTest, AScenarioShowsTheFocusTurningOnAndOff) {
    start(R"([
      {"at": 0, "set": {"editSettings": {"sources": {"focusEnabled": true}}}},
      {"at": 1, "set": {"focusMode": "com.apple.focus.work"}},
      {"at": 6, "set": {"focusMode": null}}
    ])");

    const std::string focusOn = "\npeek  focus  Work, On\n";
    ASSERT_TRUE(waitForText(focusOn)) << output;
    ASSERT_TRUE(waitForOutput([&] {
        const std::size_t off = output.find("\npeek  focus  ", output.find(focusOn) + 1);
        return off != std::string::npos && output.find('\n', off + 1) != std::string::npos;
    })) << output;
    EXPECT_NE(output.find(focusOn + "mode compact\npeek  focus  Focus Off\n"), std::string::npos) << output;

    terminate();
    const auto stored = LocalFileSystemClient().read(settingsFile());
    ASSERT_EQ(stored.status, FileSystemClient::ReadResult::Status::read);
    EXPECT_TRUE(SettingsMigrator::load(stored.bytes).sources.focusEnabled);
    EXPECT_FALSE(std::filesystem::exists(personalSettingsFile()));
}

// A headless run makes no call that Qt's offscreen platform cannot serve and warns about on standard
// error: no raise of the island's panels, no watch for a system tray that never comes.
TEST_F(HeadlessProgramTest, MakesNoCallTheOffscreenPlatformWarnsAbout) {
    start("[]");
    std::string log;
    ASSERT_TRUE(waitForStart(log)) << log;
    ASSERT_TRUE(waitForLine("mode compact")) << output;
    terminate();
    log += program.readAllStandardError().toStdString();
    EXPECT_EQ(log.find("does not support raise()"), std::string::npos) << log;
    EXPECT_EQ(log.find("systemTrayWindowChanged"), std::string::npos) << log;
}

// The settings that an earlier version kept in the data home are moved to the config folder before the
// run reads them.
TEST_F(HeadlessProgramTest, ARunUsesTheSettingsAnEarlierVersionKeptOnceMovedToTheConfigFolder) {
    const auto earlier = folder("data") / "Nimbrel" / "Simulated" / "settings.json";
    std::filesystem::create_directories(earlier.parent_path());
    std::ofstream(earlier) << R"({"sources": {"focusEnabled": true}})";
    start(R"([{"at": 1, "set": {"focusMode": "com.apple.focus.work"}}])");

    EXPECT_TRUE(waitForText("\npeek  focus  Work, On\n")) << output;
    terminate();
    const auto stored = LocalFileSystemClient().read(settingsFile());
    ASSERT_EQ(stored.status, FileSystemClient::ReadResult::Status::read);
    EXPECT_TRUE(SettingsMigrator::load(stored.bytes).sources.focusEnabled);
    EXPECT_FALSE(std::filesystem::exists(earlier));
}

// The demo switches the Focus source on as it starts: in settings of its own, never the person's.
TEST_F(HeadlessProgramTest, TheDemoKeepsItsSettingsApartFromThePersons) {
    launch({QStringLiteral("--demo")});
    ASSERT_TRUE(waitForOutput([&] { return std::filesystem::exists(settingsFile()); })) << output;

    terminate();
    const auto stored = LocalFileSystemClient().read(settingsFile());
    ASSERT_EQ(stored.status, FileSystemClient::ReadResult::Status::read);
    EXPECT_TRUE(SettingsMigrator::load(stored.bytes).sources.focusEnabled);
    EXPECT_FALSE(std::filesystem::exists(personalSettingsFile()));
}

// Under a scenario, power and the network are the simulated system's whatever the desktop offers.
TEST_F(HeadlessProgramTest, AScenarioShowsTheLowBatteryWarningLowPowerModeAndANetworkChange) {
    start(R"([
      {"at": 0, "set": {"onACPower": false, "batteryPercent": 21}},
      {"at": 1, "set": {"batteryPercent": 20}},
      {"at": 1, "set": {"networkOnline": false}},
      {"at": 12, "set": {"lowPowerMode": true}}
    ])");

    ASSERT_TRUE(waitForText("\npeek  power  20%, Low battery\n")) << output;
    ASSERT_TRUE(waitForText("\npeek  connectivity  Offline")) << output;
    ASSERT_TRUE(waitForText("\npeek  power  20%, Power saver on\n")) << output;

    terminate();
}

// The demo's simulated output, whatever sound server the machine has, raises the volume 15 s into its
// round, mutes it 2 s later and switches to headphones 2 s after that: a volume peek, then the new
// device's. (The raise and the mute are two peeks where the program keeps up; a loaded machine that
// takes both steps in one turn of the program's loop reads them as one change of the output, the mute.)
TEST_F(HeadlessProgramTest, TheDemoShowsAVolumeChangeAMuteAndANewOutputDevice) {
    launch({});

    const std::string device = "\npeek  volume  Headphones, Connected\n";
    ASSERT_TRUE(waitForText(device, demoWaitMs)) << output;
    const auto speakers =
        std::min(output.find("\npeek  volume  75%, Speakers\n"), output.find("\npeek  volume  Muted, Speakers\n"));
    EXPECT_LT(speakers, output.find(device)) << output;

    terminate();
}

// 36 s into its round, after every other peek, the demo switches the Music player on while Music plays a
// track: the simulated player's answer, through the script runner's own thread, peeks as now playing.
TEST_F(HeadlessProgramTest, TheDemoShowsTheTrackMusicPlays) {
    launch({});

    ASSERT_TRUE(waitForText("\npeek  media  Harbour Lights", demoWaitMs)) << output;

    terminate();
}

// Late in its round the demo sets the clock to ten seconds before ten and puts a meeting at five past ten
// into the calendar store: at ten, five minutes before it, the calendar source announces it.
TEST_F(HeadlessProgramTest, TheDemoAnnouncesTheMeetingAtItsLeadTime) {
    launch({});

    ASSERT_TRUE(waitForText("\npeek  calendar  ", demoWaitMs)) << output;
    EXPECT_TRUE(waitForText("Design review\n")) << output;

    terminate();
}

// 52 s into its round the demo starts the to-do application and switches the to-do source on: its first
// reading of the Today list, through the script runner's own thread, peeks. Each peek of the round before
// it was shown once: none came while another showed and was shown again after the one that cut it short
// (the test event is sent twice a round).
TEST_F(HeadlessProgramTest, TheDemoShowsTheToDosOfTodayAfterEachEarlierPeekOnce) {
    launch({});

    ASSERT_TRUE(waitForText("\npeek  tasks  Send the quarterly figures\n", demoWaitMs)) << output;

    std::istringstream lines(output);
    std::vector<std::string> shown;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("peek  ") && !line.starts_with("peek  appMessage  ")) {
            EXPECT_EQ(std::count(shown.begin(), shown.end(), line), 0) << line << "\n" << output;
            shown.push_back(line);
        }
    }
    terminate();
}

// A desktop run on an X server of the test's own, whose session bus is a private one where a player
// plays: with that player's switch on in the person's settings, the real players' engine reads the
// track and the media source shows it, which its artwork log line for the player reports.
struct DesktopPlayerCase {
    const char* busName;
    const char* settings;
    const char* provider;
};

void PrintTo(const DesktopPlayerCase& row, std::ostream* out) {
    *out << row.busName;
}

class DesktopRunPlayerTest : public HeadlessProgramTest, public testing::WithParamInterface<DesktopPlayerCase> {};

TEST_P(DesktopRunPlayerTest, ShowsTheTrackThePlayerOnTheSessionBusPlays) {
    std::string failure;
    if (!startDesktop(failure)) GTEST_SKIP() << failure;
    testing_support::TestMprisPlayer player(desktopBus->address(), QString::fromUtf8(GetParam().busName));
    ASSERT_TRUE(player.isPresent());
    player.properties = testing_support::harbourLightsPlaying();
    std::filesystem::create_directories(personalSettingsFile().parent_path());
    std::ofstream(personalSettingsFile()) << GetParam().settings;
    launch({}, desktop);

    // The player answers on this thread, so the wait turns the event loop.
    const std::string shown = std::string("media artwork state=unavailable provider=") + GetParam().provider;
    std::string log;
    EXPECT_TRUE(processEventsUntil([&] {
        log += program.readAllStandardError().toStdString();
        return log.find(shown) != std::string::npos;
    })) << log;
    EXPECT_TRUE(player.calls.isEmpty()) << "a track that plays is only read: " << player.calls.join(", ").toStdString();
    terminate();
    EXPECT_EQ(output, "") << "only a headless run reports on standard output";
}

INSTANTIATE_TEST_SUITE_P(Players, DesktopRunPlayerTest,
                         testing::Values(DesktopPlayerCase{"org.mpris.MediaPlayer2.testplayer",
                                                           R"({"sources": {"appleMusicEnabled": true}})",
                                                           "otherPlayers"},
                                         DesktopPlayerCase{"org.mpris.MediaPlayer2.spotify",
                                                           R"({"sources": {"spotifyEnabled": true}})", "spotify"}),
                         [](const auto& row) { return std::string(row.param.provider); });

// Whether every line of `log` is in the log's format of the test, which begins each line with `marker`.
testing::AssertionResult everyLineBegins(const std::string& log, const std::string& marker) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(marker)) return testing::AssertionFailure() << "\"" << line << "\" in:\n" << log;
    }
    return testing::AssertionSuccess();
}

// The X server of a desktop run goes away: the program ends as a quit ends it, not through Qt's own end
// with status 1, and takes its instance socket with it. What it logs on the way is in the log's format,
// though it runs inside Qt's message handler.
TEST_F(HeadlessProgramTest, EndsInOrderWhenItsXServerGoesAway) {
    std::string failure;
    auto xvfb = testing_support::startXvfb(failure);
    if (!xvfb) GTEST_SKIP() << failure;
    const auto scenarioFile = folder("scenario.json");
    std::ofstream(scenarioFile) << "[]";
    auto environment = onXServer(*xvfb);
    const std::string marker = "log| ";
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"),
                       QString::fromStdString(marker) + QStringLiteral("%{category}: %{message}"));
    launch({QStringLiteral("--scenario"), QString::fromStdString(scenarioFile.string())}, environment);
    std::string log;
    ASSERT_TRUE(waitForStart(log)) << log;
    ASSERT_EQ(instanceSockets(), 1);

    xvfb.reset();
    ASSERT_TRUE(program.waitForFinished(60000));
    log += program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << log;
    EXPECT_NE(log.find(marker + "com.nimbrel.app.app: display connection lost; quitting\n"), std::string::npos) << log;
    EXPECT_TRUE(everyLineBegins(log, marker));
    EXPECT_EQ(instanceSockets(), 0);
}

// Where a frame that QWidget::saveGeometry wrote puts the window's frame: its top-left corner; nothing
// when the bytes hold no such frame.
std::optional<QPoint> savedFrameCorner(const QByteArray& saved) {
    QDataStream stream(saved);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 majorVersion = 0;
    quint16 minorVersion = 0;
    QRect frame;
    stream >> magic >> majorVersion >> minorVersion >> frame;
    if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB) return std::nullopt;
    return frame.topLeft();
}

// The settings window, moved, is still open when the program ends, by a quit signal or because its X
// server went away: the state file keeps the frame it was moved to.
class SettingsFrameAtTheEndTest : public HeadlessProgramTest, public testing::WithParamInterface<bool> {};

TEST_P(SettingsFrameAtTheEndTest, KeepsTheMovedFrame) {
    const bool displayLost = GetParam();
    std::string failure;
    auto xvfb = testing_support::startXvfb(failure);
    if (!xvfb) GTEST_SKIP() << failure;
    const auto scenarioFile = folder("scenario.json");
    std::ofstream(scenarioFile) << "[]";
    launch({QStringLiteral("--scenario"), QString::fromStdString(scenarioFile.string())}, onXServer(*xvfb));
    std::string log;
    ASSERT_TRUE(waitForStart(log)) << log;
    // As a second launch does: the settings window shows.
    const auto copy = RunningCopy::connect(InstanceProtocol::socketPath(folder("runtime") / "com.nimbrel.app",
                                                                        static_cast<pid_t>(program.processId())))
                          .copy;
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->activate(), RunningCopy::ActivationAnswer::activated);
    ProgramWindowMover mover(":" + xvfb->readyLine());
    const auto window =
        mover.waitForWindow(localizedFormat("%@ Settings", QString::fromUtf8(BrandConfig::appName)).toStdString());
    ASSERT_TRUE(window) << "the settings window never showed";
    const QPoint movedTo(40, 30);
    ASSERT_TRUE(mover.move(*window, movedTo)) << "the program never handled the move";

    if (displayLost) {
        xvfb.reset();
    } else {
        send(SIGTERM);
    }
    ASSERT_TRUE(program.waitForFinished(60000));
    log += program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0) << log;
    const auto state = LocalFileSystemClient().read(folder("state") / "Nimbrel" / "Simulated" / "defaults.conf");
    const auto values = StateStore::contentsOf(state.bytes).value_or(StateStore::Contents{}).values;
    const auto corner = savedFrameCorner(values.value(QStringLiteral("SettingsWindow")).toByteArray());
    ASSERT_TRUE(corner) << "no frame kept\n" << log;
    EXPECT_EQ(corner->x(), movedTo.x());
    EXPECT_EQ(corner->y(), movedTo.y());
}

INSTANTIATE_TEST_SUITE_P(Ends, SettingsFrameAtTheEndTest, testing::Bool(),
                         [](const auto& row) { return row.param ? "displayLost" : "byAQuitSignal"; });

// The session bus of a desktop run goes away (with the login session): the program ends as a quit ends
// it and says why.
TEST_F(HeadlessProgramTest, EndsInOrderWhenItsSessionBusGoesAway) {
    std::string failure;
    if (!startDesktop(failure)) GTEST_SKIP() << failure;
    launch({}, desktop);
    std::string log;
    ASSERT_TRUE(waitForStart(log)) << log;

    desktopBus.reset();
    ASSERT_TRUE(program.waitForFinished(60000)) << log;
    log += program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << log;
    EXPECT_NE(log.find("session bus connection lost; quitting"), std::string::npos) << log;
    EXPECT_EQ(instanceSockets(), 0);
}

// Whether the process has a file whose name holds `name` mapped.
bool mapsFile(pid_t process, const std::string& name) {
    std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(name) != std::string::npos) return true;
    }
    return false;
}

// Qt Network, with the TLS, proxy and Kerberos libraries it brings, comes with the network module at the
// first download, never with the start: neither a headless run nor a desktop run on X11 has it once started.
// A launch with startup notification: the program takes the launch's identity out of its environment before any
// thread of it starts (the environment guard ends it otherwise), and ends the launch once it has started.
TEST_F(HeadlessProgramTest, EndsTheLaunchersStartupNotification) {
    std::string failure;
    auto xvfb = testing_support::startXvfb(failure);
    if (!xvfb) GTEST_SKIP() << failure;
    StartupNotificationListener listener(":" + xvfb->readyLine());
    const auto scenarioFile = folder("scenario.json");
    std::ofstream(scenarioFile) << "[]";
    auto environment = onXServer(*xvfb);
    // A message of three parts, its value quoted.
    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral(R"(launcher "nimbrel"-1_TIME42)"));
    launch({QStringLiteral("--scenario"), QString::fromStdString(scenarioFile.string())}, environment);
    std::string log;
    ASSERT_TRUE(waitForStart(log)) << log;
    EXPECT_EQ(listener.nextMessage(), R"(remove: ID="launcher \"nimbrel\"-1_TIME42")");
    terminate();
}

TEST_F(HeadlessProgramTest, HasNoQtNetworkOnceStartedHeadlessOrOnX11) {
    launch({});
    ASSERT_TRUE(waitForLine("mode ")) << output;
    EXPECT_FALSE(mapsFile(static_cast<pid_t>(program.processId()), "libQt6Network")) << "headless";
    terminate();

    std::string failure;
    const auto xvfb = testing_support::startXvfb(failure);
    if (!xvfb) GTEST_SKIP() << failure;
    launch({}, onXServer(*xvfb));
    std::string log;
    ASSERT_TRUE(waitForStart(log)) << log;
    EXPECT_FALSE(mapsFile(static_cast<pid_t>(program.processId()), "libQt6Network")) << "on X11";
    terminate();
}

// Without a usable runtime folder the program runs without the single-instance rule and says so; it never
// makes the instance folder in the folder it was started from.
TEST_F(HeadlessProgramTest, RunsWithoutTheRuleAndSaysWhyWhereNoRuntimeFolderIsUsable) {
    const auto startedIn = folder("started-in");
    const auto temporary = folder("tmp");
    std::filesystem::create_directories(startedIn);
    std::filesystem::create_directories(temporary);
    const passwd* const user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    // Qt's fallback for an unset XDG_RUNTIME_DIR, taken.
    std::ofstream(temporary / ("runtime-" + std::string(user->pw_name))) << "taken";
    const auto scenarioFile = folder("scenario.json");
    std::ofstream(scenarioFile) << "[]";
    auto environment = testing_support::programEnvironmentIn(home.path().toStdString(), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), QString::fromStdString(temporary.string()));
    program.setWorkingDirectory(QString::fromStdString(startedIn.string()));
    launch({QStringLiteral("--scenario"), QString::fromStdString(scenarioFile.string())}, environment);
    ASSERT_TRUE(waitForLine("mode compact")) << output;
    terminate();

    const std::string log = program.readAllStandardError().toStdString();
    EXPECT_NE(log.find("no private runtime folder for the instance sockets"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::is_empty(startedIn));
}

// A desktop run ends, by a quit signal or because its X server went away, while the autostart entry is
// still being written to a slow disk: the end waits for the writes asked before it, but not for a disk
// that holds one write longer than a slow disk would.
struct SlowDiskCase {
    const char* name;
    // How long each flush to the disk takes.
    int milliseconds;
    bool entryWritten;
    bool displayLost;
};

class EndOnASlowDiskTest : public HeadlessProgramTest, public testing::WithParamInterface<SlowDiskCase> {};

TEST_P(EndOnASlowDiskTest, WaitsForTheWritesAskedBeforeItWithinItsBound) {
    std::string failure;
    auto xvfb = testing_support::startXvfb(failure);
    if (!xvfb) GTEST_SKIP() << failure;
    std::filesystem::create_directories(folder("data") / "Nimbrel");
    std::ofstream(folder("data") / "Nimbrel" / "settings.json") << R"({"general": {"launchAtLoginDesired": true}})";
    // A desktop run, which writes the autostart entry as it starts.
    launch({}, onASlowDisk(onXServer(*xvfb), {folder("config") / "autostart"}, GetParam().milliseconds));
    std::string log;
    ASSERT_TRUE(waitForStart(log)) << log;

    if (GetParam().displayLost) {
        xvfb.reset();
    } else {
        send(SIGTERM);
    }
    ASSERT_TRUE(program.waitForFinished(60000));
    log += program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << log;
    EXPECT_EQ(std::filesystem::exists(folder("config") / "autostart" / "com.nimbrel.app.desktop"),
              GetParam().entryWritten)
        << log;
    EXPECT_EQ(log.find("a file write took more than 15 s; ending without the writes left") != std::string::npos,
              !GetParam().entryWritten)
        << log;
}

INSTANTIATE_TEST_SUITE_P(Ends, EndOnASlowDiskTest,
                         testing::Values(SlowDiskCase{"displayLostOnASlowDisk", 1500, true, true},
                                         SlowDiskCase{"displayLostOnAStalledDisk", 40000, false, true},
                                         SlowDiskCase{"quitOnASlowDisk", 1500, true, false},
                                         SlowDiskCase{"quitOnAStalledDisk", 40000, false, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// A timer started and a setting edited just before the end, on a disk where each flush takes 2 s, so that
// the end waits while both writes are made (some 8 s).
class EditsOnASlowDiskTest : public HeadlessProgramTest {
protected:
    std::filesystem::path timerFolder() const { return folder("state") / "Nimbrel" / "Simulated"; }
    std::filesystem::path instanceFolder() const { return folder("runtime") / "com.nimbrel.app"; }
    QProcessEnvironment slowDisk() const {
        return onASlowDisk(
            testing_support::programEnvironmentIn(home.path().toStdString(), QStringLiteral("offscreen")),
            {settingsFile().parent_path(), timerFolder()}, 2000);
    }

    // Runs the program on the slow disk until the timer it starts shows.
    void launchWithEditsUnderWay() {
        const auto scenarioFile = folder("scenario.json");
        std::ofstream(scenarioFile)
            << R"([{"at": 1, "set": {"startTimer": 600, "editSettings": {"general": {"peekDurationSeconds": 7}}}}])";
        launch({QStringLiteral("--scenario"), QString::fromStdString(scenarioFile.string())}, slowDisk());
        ASSERT_TRUE(waitForText("peek  timer")) << output;
    }
};

// The end, by a quit signal or asked by a newer copy, waits while both writes are made, and the newer copy,
// which waits for the older one's end as long as that may take, reads them; no temporary file is left.
class LastEditsOnASlowDiskTest : public EditsOnASlowDiskTest, public testing::WithParamInterface<bool> {};

TEST_P(LastEditsOnASlowDiskTest, AreWrittenBeforeTheEndAndReadByTheNextCopy) {
    const bool askedByANewerCopy = GetParam();
    launchWithEditsUnderWay();

    if (askedByANewerCopy) {
        const QString newerBuild = QString::number(BuildNumber::parse(BrandConfig::build()) + 1);
        auto verdict = SingleInstanceCoordinator::check(instanceFolder(), newerBuild);
        ASSERT_EQ(verdict.older.size(), 1U);
        verdict.older[0]->requestTermination();
        const auto handOverMs = static_cast<int>(SingleInstanceLaunch::handOverTimeout.wholeSeconds() * 1000);
        EXPECT_TRUE(processEventsUntil([&] { return verdict.older[0]->isTerminated(); }, handOverMs))
            << "the older copy ended within the hand-over";
    } else {
        send(SIGTERM);
    }
    expectNormalExit();
    const std::string log = program.readAllStandardError().toStdString();
    EXPECT_EQ(log.find("ending without"), std::string::npos) << log;

    const auto settings = LocalFileSystemClient().read(settingsFile());
    ASSERT_EQ(settings.status, FileSystemClient::ReadResult::Status::read);
    EXPECT_EQ(SettingsMigrator::load(settings.bytes).general.peekDurationSeconds, 7);
    const auto timer = TimerSnapshot::fromJSON(LocalFileSystemClient().read(timerFolder() / "timer.json").bytes);
    ASSERT_TRUE(timer.has_value());
    EXPECT_EQ(timer->phase, TimerSnapshot::Phase::running);
    for (const auto& written : {settingsFile().parent_path(), timerFolder()}) {
        for (const auto& entry : std::filesystem::directory_iterator(written)) {
            EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, LastEditsOnASlowDiskTest, testing::Bool(),
                         [](const auto& row) { return row.param ? "askedByANewerCopy" : "byAQuitSignal"; });

// Whether the process has the file open.
bool holdsOpen(pid_t process, const std::filesystem::path& file) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        if (std::filesystem::read_symlink(entry.path(), error) == file) return true;
    }
    return false;
}

// A copy started while the person's copy makes its last writes (a login that starts the program while the
// last session's copy still writes) is not brought forward by a copy that goes: it waits for that end and
// runs. It is started first and kept at the launch lock until the end has begun, so that it checks while
// the writes are under way.
TEST_F(EditsOnASlowDiskTest, ACopyStartedWhileTheRunningCopyEndsRunsOnceThatCopyHasGone) {
    launchWithEditsUnderWay();
    const auto ending = static_cast<pid_t>(program.processId());
    auto launchLock = FileLock::open(InstanceProtocol::launchLockPath(instanceFolder()));
    ASSERT_TRUE(launchLock && launchLock->tryLock());
    QProcess newcomer;
    newcomer.setProcessEnvironment(slowDisk());
    newcomer.start(QString::fromStdString(programPath().string()), {});
    ASSERT_TRUE(newcomer.waitForStarted(conditionDeadlineMs));
    const auto newcomerProcess = static_cast<pid_t>(newcomer.processId());
    ASSERT_TRUE(processEventsUntil(
        [&] { return holdsOpen(newcomerProcess, InstanceProtocol::launchLockPath(instanceFolder())); }));

    send(SIGTERM);
    // Its end has begun once it no longer comes forward.
    ASSERT_TRUE(processEventsUntil([&] {
        const auto copy = RunningCopy::connect(InstanceProtocol::socketPath(instanceFolder(), ending)).copy;
        return copy && copy->activate() == RunningCopy::ActivationAnswer::ending;
    }));
    launchLock.reset();

    expectNormalExit();
    EXPECT_TRUE(processEventsUntil([&] {
        return std::filesystem::exists(InstanceProtocol::socketPath(instanceFolder(), newcomerProcess).toStdString());
    })) << "the newcomer runs";
    ::kill(newcomerProcess, SIGTERM);
    ASSERT_TRUE(newcomer.waitForFinished(conditionDeadlineMs));
    const std::string log = newcomer.readAllStandardError().toStdString();
    EXPECT_EQ(log.find("already running"), std::string::npos) << log;
    EXPECT_EQ(newcomer.exitCode(), 0) << log;
}

TEST_F(HeadlessProgramTest, RunsWithArgumentsItDoesNotKnowAndNamesEachOnce) {
    start(R"([])", {QStringLiteral("--safe-mode=1"), QStringLiteral("--bogus"), QStringLiteral("--safe-mode=1")});
    ASSERT_TRUE(waitForLine("mode compact")) << output;
    terminate();
    const QString log = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(log.count(QStringLiteral("ignoring unknown argument --safe-mode=1")), 1) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("ignoring unknown argument --bogus")), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("safe mode"))) << "only the exact argument selects it";
}

// A display of a free number whose socket (the abstract one the X library tries first) the test holds:
// a program connecting there waits for the server's answer, which never comes, until the test hangs up.
class SilentDisplay {
public:
    SilentDisplay() {
        for (int number = 71; number <= 79 && name_.empty(); ++number) {
            FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            path.copy(address.sun_path + 1, sizeof(address.sun_path) - 2);
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (!std::filesystem::exists(path) &&
                ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                ::listen(listener.get(), 1) == 0) {
                listener_ = std::move(listener);
                name_ = ":" + std::to_string(number);
            }
        }
    }

    // Empty when every number was taken.
    const std::string& name() const { return name_; }
    // Takes the connection of the given process, closing any other (a program of a test run beside
    // this one that took the same number); false when none comes.
    bool accept(pid_t process) {
        return processEventsUntil([&] {
            FileDescriptor connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
            ucred peer{};
            socklen_t size = sizeof peer;
            if (!connection.isValid() || ::getsockopt(connection.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
                peer.pid != process) {
                return false;
            }
            connection_ = std::move(connection);
            return true;
        });
    }
    // No server listens there any more, and the connection taken ends.
    void hangUp() {
        connection_ = FileDescriptor();
        listener_ = FileDescriptor();
    }

private:
    FileDescriptor listener_;
    FileDescriptor connection_;
    std::string name_;
};

// A desktop run whose X server cannot be reached says so and ends with its own status, not by Qt's abort;
// a quit request that comes while the program waits for the server does not end it by the signal's
// default action.
class UnreachableDisplayTest : public HeadlessProgramTest, public testing::WithParamInterface<bool> {};

TEST_P(UnreachableDisplayTest, SaysTheDisplayCannotBeOpenedAndExitsWithItsOwnStatus) {
    const bool quitWhileConnecting = GetParam();
    SilentDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no free display number";
    auto environment = testing_support::programEnvironmentIn(home.path().toStdString(), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display.name()));
    if (!quitWhileConnecting) {
        display.hangUp();
    }
    launch({}, environment);
    if (quitWhileConnecting) {
        ASSERT_TRUE(display.accept(static_cast<pid_t>(program.processId())));
        send(SIGQUIT);
        display.hangUp();
    }

    ASSERT_TRUE(program.waitForFinished(conditionDeadlineMs));
    const std::string log = program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << log;
    EXPECT_EQ(program.exitCode(), DisplayOpeningCheck::displayUnavailableStatus) << log;
    EXPECT_NE(log.find("nimbrel: cannot open the X display \"" + display.name() + "\""), std::string::npos) << log;
    EXPECT_EQ(log.find("Reinstalling"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Start, UnreachableDisplayTest, testing::Bool(),
                         [](const auto& row) { return row.param ? "QuitWhileConnecting" : "NobodyListens"; });

TEST_F(HeadlessProgramTest, StopsWithStatusTwoWhenAScenarioHasNoFile) {
    start(R"([])", {QStringLiteral("--scenario")});
    ASSERT_TRUE(program.waitForFinished(conditionDeadlineMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(program.readAllStandardError().contains("(other arguments are ignored)"));
}

// The person's own folders (a desktop run) with XDG homes that are one place, or the earlier versions'
// folder a link to the config folder: what the person kept is there after each of two starts.
struct SharedFolders {
    const char* name;
    const char* dataHome;
    const char* configHome;
    const char* stateHome;
    // Where "Nimbrel" in the data home leads; nothing: no link.
    const char* dataFolderLinkedTo = nullptr;
};

void PrintTo(const SharedFolders& folders, std::ostream* output) {
    *output << folders.name;
}

class SharedFoldersTest : public HeadlessProgramTest, public testing::WithParamInterface<SharedFolders> {};

TEST_P(SharedFoldersTest, ThePersonsSettingsTimerAndStateSurviveTwoStarts) {
    std::string failure;
    const auto xvfb = testing_support::startXvfb(failure);
    if (!xvfb) GTEST_SKIP() << failure;
    auto environment = onXServer(*xvfb);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(folder(GetParam().dataHome)));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder(GetParam().configHome)));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), QString::fromStdString(folder(GetParam().stateHome)));
    const std::filesystem::path config = folder(GetParam().configHome) / "Nimbrel";
    const std::filesystem::path state = folder(GetParam().stateHome) / "Nimbrel";
    std::filesystem::create_directories(config);
    std::filesystem::create_directories(state);
    if (GetParam().dataFolderLinkedTo) {
        std::filesystem::create_directories(folder(GetParam().dataHome));
        std::filesystem::create_directory_symlink(folder(GetParam().dataFolderLinkedTo) / "Nimbrel",
                                                  folder(GetParam().dataHome) / "Nimbrel");
    }
    std::ofstream(config / "settings.json") << R"({"general": {"peekDurationSeconds": 7}})";
    TimerSnapshot paused;
    paused.phase = TimerSnapshot::Phase::paused;
    paused.total = Duration::seconds(600);
    paused.remainingWhenPaused = Duration::seconds(420);
    std::ofstream(state / "timer.json") << *paused.toJSON();
    std::ofstream(state / "defaults.conf") << R"({"SettingsLastSelectedTab": "sources"})";

    for (int start = 1; start <= 2; ++start) {
        launch({}, environment);
        std::string log;
        ASSERT_TRUE(waitForStart(log)) << log;
        terminate();
        log += program.readAllStandardError().toStdString();
        const auto settings = LocalFileSystemClient().read(config / "settings.json");
        ASSERT_EQ(settings.status, FileSystemClient::ReadResult::Status::read) << "start " << start << "\n" << log;
        EXPECT_EQ(SettingsMigrator::load(settings.bytes).general.peekDurationSeconds, 7) << "start " << start;
        const auto timer = TimerSnapshot::fromJSON(LocalFileSystemClient().read(state / "timer.json").bytes);
        EXPECT_EQ(timer ? timer->toJSON() : std::nullopt, paused.toJSON()) << "start " << start << "\n" << log;
        const auto stateValues = StateStore::contentsOf(LocalFileSystemClient().read(state / "defaults.conf").bytes)
                                     .value_or(StateStore::Contents{})
                                     .values;
        EXPECT_EQ(stateValues.value(QStringLiteral("SettingsLastSelectedTab")).toString().toStdString(), "sources")
            << "start " << start << "\n"
            << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, SharedFoldersTest,
                         testing::Values(SharedFolders{"dataHomeIsConfigHome", "config", "config", "state"},
                                         SharedFolders{"stateHomeIsDataHome", "data", "config", "data"},
                                         SharedFolders{"stateHomeIsConfigHome", "data", "config", "config"},
                                         SharedFolders{"dataFolderLinkedToTheConfigFolder", "data", "config", "state",
                                                       "config"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace nimbrel
