/*
 * Starts a program with the write end of a pipe and blocks until it writes one line there, which
 * becomes the ready line. The constructor looks the program up and builds its arguments, forks,
 * and reads the pipe against a deadline. Failure after the fork and destruction both go through
 * end(), which stops the child and reaps it.
 */
#include "tests/support/SpawnedServer.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nimbrel::testing_support {

namespace {

// With "/usr/bin:/bin" the first pass takes characters 0 to 7, the second starts at 9, and start
// then becomes 14, past the size of 13, which ends the loop. An absolute program path replaces the
// folder when joined, so it is found as it stands.
std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        start = end + 1;
    }
    throw std::runtime_error(program + " is not on PATH");
}

// Reads up to the first newline, waiting at most until the deadline.
std::string readLine(int descriptor, std::chrono::steady_clock::time_point deadline) {
    std::string line;
    for (;;) {
        // Worked out anew for each byte, so the limit covers the whole line and not each wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waiting{.fd = descriptor, .events = POLLIN, .revents = 0};
        if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
            throw std::runtime_error("the server said nothing in time");
        }
        char byte = 0;
        const ssize_t count = read(descriptor, &byte, 1);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) throw std::runtime_error("the server ended before it was ready");
        if (byte == '\n') return line;
        line += byte;
    }
}

}  // namespace

SpawnedServer::SpawnedServer(const std::vector<std::string>& arguments, int timeoutMs) {
    const std::string program = onPath(arguments.at(0));
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    // Everything the child needs is made before the fork: it only redirects and replaces itself.
    std::vector<std::string> texts;
    // Works on a copy of each argument and replaces the first "{fd}" in it: with write end 7,
    // "{fd}" becomes "7".
    for (std::string argument : arguments) {
        if (const std::size_t at = argument.find("{fd}"); at != std::string::npos) {
            argument.replace(at, 4, std::to_string(ready[1]));
        }
        texts.push_back(std::move(argument));
    }
    // These pointers lead into the strings of `texts`, which must not change or go before execv.
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal would come, but the child would
        // already have another parent.
        if (getppid() != parent) _exit(127);
        // The write end must survive execv, so its close-on-exec flag is cleared, in the child
        // alone.
        const int flags = fcntl(ready[1], F_GETFD);
        fcntl(ready[1], F_SETFD, flags & ~FD_CLOEXEC);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // Without this the parent would hold a write end itself, and read would never report that the
    // child had ended.
    close(ready[1]);
    if (pid_ < 0) {
        close(ready[0]);
        throw std::runtime_error("no fork");
    }
    try {
        readyLine_ = readLine(ready[0], std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs));
    } catch (...) {
        close(ready[0]);
        // A constructor that throws gets no destructor call, so the child is stopped here.
        end();
        throw;
    }
    close(ready[0]);
}

SpawnedServer::~SpawnedServer() {
    end();
}

void SpawnedServer::end() noexcept {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // waitpid gives 0 while the child runs; 500 sleeps of 10 ms make the 5 s before SIGKILL.
    for (int waited = 0; waitpid(pid_, nullptr, WNOHANG) == 0; ++waited) {
        if (waited == 500) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

}  // namespace nimbrel::testing_support
