#include "tests/support/XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>

#include "platform/FileDescriptor.h"
#include "tests/support/QtApplication.h"

extern char** environ;

namespace nimbrel::testing_support {

namespace {

// How long Xvfb may take to announce its display.
constexpr int startTimeoutMs = 10000;

// Reads the display number Xvfb writes, up to its newline.
std::optional<std::string> readDisplayNumber(int descriptor) {
    std::string number;
    const QDeadlineTimer deadline(startTimeoutMs);
    while (!deadline.hasExpired()) {
        pollfd readable{.fd = descriptor, .events = POLLIN, .revents = 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        char buffer[16];
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return std::nullopt;
        }
        number.append(buffer, static_cast<std::size_t>(count));
        if (const auto end = number.find('\n'); end != std::string::npos) {
            number.resize(end);
            return number.empty() ? std::nullopt : std::optional(number);
        }
        if (number.size() > 8) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void stopProcess(pid_t process) {
    ::kill(process, SIGTERM);
    while (::waitpid(process, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::optional<XvfbServer> XvfbServer::start(std::string& failure) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        failure = std::string("no pipe for Xvfb: ") + std::strerror(errno);
        return std::nullopt;
    }
    const FileDescriptor reading(pipe[0]);
    FileDescriptor writing(pipe[1]);
    // Xvfb inherits the writing end under its own number.
    if (::fcntl(writing.get(), F_SETFD, 0) != 0) {
        failure = std::string("no pipe for Xvfb: ") + std::strerror(errno);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments{
        "Xvfb", "-displayfd", std::to_string(writing.get()), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
        // The server ends when its last client goes, so a test program that dies without stopping it (a
        // crash, a sanitizer's abort) leaves no server behind once its connection closes.
        "-terminate"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t process = 0;
    const int spawned = ::posix_spawnp(&process, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Only Xvfb holds the writing end now, so its end shows as the end of the pipe.
    writing.close();
    if (spawned != 0) {
        failure = std::string("Xvfb could not start: ") + std::strerror(spawned);
        return std::nullopt;
    }
    auto number = readDisplayNumber(reading.get());
    if (!number) {
        stopProcess(process);
        failure = "Xvfb did not announce a display";
        return std::nullopt;
    }
    return XvfbServer(process, ":" + *number);
}

XvfbServer::XvfbServer(XvfbServer&& other) noexcept
    : process_(std::exchange(other.process_, 0)), display_(std::move(other.display_)) {}

XvfbServer::~XvfbServer() {
    if (process_ > 0) {
        stopProcess(process_);
    }
}

QApplication* qtApplicationOnXvfb(std::string& failure) {
    static std::string startFailure;
    static const std::optional<XvfbServer> server = [] {
        auto started = XvfbServer::start(startFailure);
        if (started) {
            ::setenv("DISPLAY", started->display().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        }
        return started;
    }();
    if (!server) {
        failure = startFailure;
        return nullptr;
    }
    return &qtApplication();
}

}  // namespace nimbrel::testing_support
