// Preloaded into every process of a test run (LD_PRELOAD, from each test's CTest environment, and inherited by
// whatever a test starts): ends a process of this build that changes its environment (setenv, unsetenv, putenv,
// clearenv, and so every wrapper over them: qputenv, g_setenv, ...) while more than one of its threads runs. The
// C library's setenv may free the array of variables that getenv reads in another thread at that moment, and
// no lock covers every reader. The message names the call, the variable and the number of threads, with the
// stack of the call. The processes of this build are those whose executable lies in the build tree (the test
// executables, the program's copies, the probes); every other process a test starts (dbus-daemon, Xvfb,
// pulseaudio, python3, the calendar store's services, the window managers) is left alone: its changes pass as
// they would without the guard. A change made while one thread runs passes. The threads are counted through a
// descriptor that a process of this build opens as the guard loads, so that they are counted when no descriptor
// is free; a change made where they cannot be counted ends the process too.
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// Whether this process's executable lies in the build tree.
bool ofThisBuild() {
    char executable[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length <= 0) return false;
    executable[length] = '\0';
    constexpr std::size_t treeLength = sizeof NIMBREL_BUILD_TREE - 1;
    return std::strncmp(executable, NIMBREL_BUILD_TREE, treeLength) == 0 && executable[treeLength] == '/';
}

// This process's /proc/<pid>/stat, opened as the guard loads (and again in a child, whose inherited one names its
// parent's), with what tells it from whatever else the process may have put at its number since.
struct StatFile {
    int descriptor = -1;
    pid_t process = 0;
    dev_t device = 0;
    ino_t inode = 0;
};
StatFile statFile;

StatFile openStatFile() {
    StatFile file{open("/proc/self/stat", O_RDONLY | O_CLOEXEC), getpid()};
    struct stat status {};
    if (file.descriptor >= 0 && fstat(file.descriptor, &status) == 0) {
        file.device = status.st_dev;
        file.inode = status.st_ino;
    }
    return file;
}

// Whether the descriptor still names the file it was opened on.
bool isOpen(const StatFile& file) {
    struct stat status {};
    return file.descriptor >= 0 && fstat(file.descriptor, &status) == 0 && status.st_dev == file.device &&
           status.st_ino == file.inode;
}

[[gnu::constructor]] void openStatFileOfThisBuild() {
    if (ofThisBuild()) statFile = openStatFile();
}

// The threads of this process, from the 20th field of its stat file; 0 where they cannot be counted.
long threadsRunning() {
    // A child of a process of this build, or one that closed the descriptor, opens its own where one is free.
    if (statFile.process != getpid() || !isOpen(statFile)) {
        if (isOpen(statFile)) close(statFile.descriptor);
        statFile = openStatFile();
        if (!isOpen(statFile)) return 0;
    }
    char line[1024];
    const ssize_t length = pread(statFile.descriptor, line, sizeof line - 1, 0);
    if (length <= 0) return 0;
    line[length] = '\0';
    // The command's name, in brackets, may hold spaces; the fields after it hold none.
    const char* field = std::strrchr(line, ')');
    for (int index = 2; field != nullptr && index < 20; ++index)
        field = std::strchr(field + 1, ' ');
    return field != nullptr ? std::strtol(field + 1, nullptr, 10) : 0;
}

void say(const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(STDERR_FILENO, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void say(const char* text) {
    say(text, std::strlen(text));
}

// Ends the process when `call` changes `variable` (its first `nameLength` bytes) with a second thread running, or
// where the threads cannot be counted.
void check(const char* call, const char* variable, std::size_t nameLength) {
    if (!ofThisBuild()) return;
    const long threads = threadsRunning();
    if (threads == 1) return;
    say("nimbrel environment guard: ");
    say(call);
    say(" of ");
    say(variable, nameLength);
    if (threads > 1) {
        char count[24];
        char* digit = count + sizeof count;
        *--digit = '\0';
        for (long left = threads; left > 0; left /= 10)
            *--digit = static_cast<char>('0' + left % 10);
        say(" with ");
        say(digit);
        say(" threads running");
    } else {
        say(" where the threads running cannot be counted");
    }
    say(": change the environment before the process's first thread starts, or hand the value over as an "
        "argument\n");
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    std::abort();
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

[[gnu::visibility("default")]] int setenv(const char* name, const char* value, int overwrite) {
    check("setenv", name, std::strlen(name));
    static const auto original = next<int (*)(const char*, const char*, int)>("setenv");
    return original(name, value, overwrite);
}

[[gnu::visibility("default")]] int unsetenv(const char* name) {
    check("unsetenv", name, std::strlen(name));
    static const auto original = next<int (*)(const char*)>("unsetenv");
    return original(name);
}

[[gnu::visibility("default")]] int putenv(char* assignment) {
    check("putenv", assignment, std::strcspn(assignment, "="));
    static const auto original = next<int (*)(char*)>("putenv");
    return original(assignment);
}

[[gnu::visibility("default")]] int clearenv() {
    check("clearenv", "every variable", std::strlen("every variable"));
    static const auto original = next<int (*)()>("clearenv");
    return original();
}
}
