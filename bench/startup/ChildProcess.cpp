/*
 * Starts a program with posix_spawn, notices its first line of output through a pipe, reads its
 * memory use from /proc and ends it. The constructor fills pid_ and output_, which the other
 * methods work on; end() releases both and sets them to -1, so a second run of it does nothing.
 */
#include "bench/startup/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nimbrel::bench {

namespace {

// The result points into the strings' own buffers, so `texts` must stay alive and unchanged while
// it is in use. The closing null marks the end of the list for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

[[noreturn]] void fail(int error, const char* what) {
    throw std::system_error(error, std::generic_category(), what);
}

// Waits up to `patience` for the child to end; true once it is reaped.
bool reap(pid_t pid, std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    for (;;) {
        const pid_t done = waitpid(pid, nullptr, WNOHANG);
        // A result of 0 means that the child still runs. An error other than an interrupted call,
        // such as no such child, also ends the wait, since waiting longer would bring nothing.
        if (done == pid || (done < 0 && errno != EINTR)) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    int pipe[2];
    // Both ends close on exec, but the copy that adddup2 puts on the child's standard output does
    // not inherit that flag and stays open.
    if (pipe2(pipe, O_CLOEXEC) != 0) fail(errno, "pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = environment;
    const auto argvPointers = pointers(argv);
    const auto envpPointers = pointers(envp);
    startedAt_ = Clock::now();
    const int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argvPointers.data(), envpPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // If the parent kept its write end, reading would not report the end of the output when the
    // child exits.
    close(pipe[1]);
    output_ = pipe[0];
    // posix_spawn returns its error instead of setting errno. A throwing constructor gets no
    // destructor call, so the pipe is closed here.
    if (error != 0) {
        close(output_);
        pid_ = -1;
        fail(error, ("cannot start " + program).c_str());
    }
}

ChildProcess::~ChildProcess() {
    end();
}

void ChildProcess::end() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        if (!reap(pid_, std::chrono::seconds(10))) {
            kill(pid_, SIGKILL);
            reap(pid_, std::chrono::seconds(10));
        }
        pid_ = -1;
    }
    if (output_ >= 0) {
        close(output_);
        output_ = -1;
    }
}

std::optional<Clock::time_point> ChildProcess::waitForFirstLine(Clock::time_point deadline) {
    char buffer[4096];
    for (;;) {
        // Cut down to whole milliseconds: 0.6 ms left becomes 0 and ends the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd ready{.fd = output_, .events = POLLIN, .revents = 0};
        const int count = poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (count < 0 && errno != EINTR) fail(errno, "poll");
        if (count <= 0) continue;
        const ssize_t got = read(output_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        // Only the newline matters and the text is dropped, so a line split over several reads is
        // still noticed.
        if (std::find(buffer, buffer + got, '\n') != buffer + got) return Clock::now();
    }
}

std::optional<long> ChildProcess::residentKilobytes() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    // Takes the first word of a line and skips the rest until the key matches; "VmRSS: 39400 kB"
    // gives 39400.
    while (status >> key) {
        if (key == "VmRSS:") {
            long kilobytes = 0;
            if (status >> kilobytes) return kilobytes;
            return std::nullopt;
        }
        status.ignore(4096, '\n');
    }
    return std::nullopt;
}

}  // namespace nimbrel::bench
