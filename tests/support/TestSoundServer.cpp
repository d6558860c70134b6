/*
 * Runs pulseaudio as a child process whose home, runtime and state folders lie in a scratch
 * folder. The constructor only prepares folders and environment; start() launches the server,
 * polls it with `pactl info` until it answers and then sets the default sink. pactl() reuses the
 * server's environment and address, so both sides agree on where things are. Destruction kills the
 * server.
 */
#include "tests/support/TestSoundServer.h"

#include <filesystem>

#include <QProcessEnvironment>
#include <QThread>

#include "tests/support/ConditionWait.h"

namespace nimbrel {

using testing_support::conditionDeadlineMs;

TestSoundServer::TestSoundServer(std::filesystem::path socket)
    : socket_(socket.empty() ? folder_ / "socket" : std::move(socket)) {
    for (const char* name : {"home", "runtime", "state"}) {
        std::filesystem::create_directories(folder_ / name);
        // Replaces the whole mode, so the folders are open to their owner alone whatever the umask
        // was.
        std::filesystem::permissions(folder_ / name, std::filesystem::perms::owner_all);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString((folder_ / "home").string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((folder_ / "runtime").string()));
    environment.insert("PULSE_RUNTIME_PATH", QString::fromStdString((folder_ / "runtime").string()));
    environment.insert("PULSE_STATE_PATH", QString::fromStdString((folder_ / "state").string()));
    // Both variables could lead the server or pactl to the user's own session, so neither is
    // passed on.
    environment.remove("PULSE_SERVER");
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    server_.setProcessEnvironment(environment);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.setStandardOutputFile(QProcess::nullDevice());
}

TestSoundServer::~TestSoundServer() {
    kill();
}

std::string TestSoundServer::address() const {
    return "unix:" + socket_.string();
}

bool TestSoundServer::start(const QStringList& modules) {
    const QString socket = QString::fromStdString(socket_.string());
    // With -n the default script is not read, so the modules come from the -L arguments alone.
    QStringList arguments{"-n",
                          "--daemonize=no",
                          "--system=no",
                          "--exit-idle-time=-1",
                          "--use-pid-file=no",
                          "--disallow-module-loading=no",
                          "--log-level=error",
                          "-L",
                          "module-null-sink sink_name=one sink_properties=device.description=One",
                          "-L",
                          "module-null-sink sink_name=two sink_properties=device.description=Two"};
    for (const QString& module : modules)
        arguments << "-L" << module;
    // The socket module comes after the sinks and the caller's modules, so that a client which can
    // connect finds those loaded.
    arguments << "-L"
              << "module-native-protocol-unix auth-anonymous=1 socket=" + socket;
    server_.start("pulseaudio", arguments);
    if (!server_.waitForStarted(conditionDeadlineMs)) {
        failure_ = "pulseaudio could not be run: " + server_.errorString().toStdString();
        return false;
    }
    // The condition also holds once the server is no longer running, so an early exit need not use
    // up the whole wait. A true result therefore does not prove an answer, and the state is
    // checked again below.
    const bool answered =
        testing_support::waitUntil([&] { return server_.state() != QProcess::Running || pactl({"info"}); },
                                   [] {
                                       QThread::msleep(50);
                                       return true;
                                   });
    if (answered && server_.state() == QProcess::Running) {
        return pactl({"set-default-sink", "one"});
    }
    failure_ = server_.state() != QProcess::Running ? "pulseaudio ended at start" : "pulseaudio did not answer";
    kill();
    return false;
}

void TestSoundServer::kill() {
    // Makes the call harmless before start() and when repeated, as when a test kills the server
    // and the destructor follows.
    if (server_.state() != QProcess::NotRunning) {
        server_.kill();
        server_.waitForFinished(conditionDeadlineMs);
    }
}

bool TestSoundServer::pactl(const QStringList& arguments, std::string* output) const {
    QProcess process;
    process.setProcessEnvironment(server_.processEnvironment());
    process.start("pactl", QStringList{"--server", QString::fromStdString(address())} + arguments);
    // The wait also fails when pactl could not be started or outlasts the deadline. In these cases
    // and after a crash, `output` keeps its old content.
    if (!process.waitForFinished(conditionDeadlineMs) || process.exitStatus() != QProcess::NormalExit) {
        return false;
    }
    // Filled before the exit code is judged, so a caller also gets what a failing pactl printed.
    if (output != nullptr) {
        *output = process.readAllStandardOutput().toStdString();
    }
    return process.exitCode() == 0;
}

}  // namespace nimbrel
