// The process's entry. Loading the program's libraries (Qt and what it brings, some sixty, and their
// initialisers) takes tens of milliseconds before any code of the program runs, and a quit signal then
// would end the process at once. So the launcher, with no library but the C library, holds SIGINT,
// SIGTERM, SIGHUP and SIGQUIT back before anything else runs, then opens the program's module and runs
// it: a quit signal that comes meanwhile waits until the program's handlers exist
// (TerminationSignalNotifier::catchRequests lets the signals through) and ends it in order.
#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "app/ProgramModule.h"

namespace {

// Before the C library's own initialisers: the first code of the process that runs.
void holdQuitSignals(int, char**, char**) {
    sigset_t quit;
    sigemptyset(&quit);
    const int quitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    for (const int signalNumber : quitSignals)
        sigaddset(&quit, signalNumber);
    sigprocmask(SIG_BLOCK, &quit, nullptr);
}

[[gnu::section(".preinit_array"), gnu::used]] void (*const holdAtStart)(int, char**, char**) = holdQuitSignals;

// The module beside the launcher (a build tree, or an install's library folder given at build time).
void* openModule() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        path[length] = '\0';
        char* const slash = strrchr(path, '/');
        const size_t folder = static_cast<size_t>(slash - path) + 1;
        if (slash != nullptr && folder + strlen(nimbrel::ProgramModule::fileName) < sizeof path) {
            strcpy(slash + 1, nimbrel::ProgramModule::fileName);
            if (void* const module = dlopen(path, RTLD_LAZY | RTLD_LOCAL)) return module;
        }
    }
    char installed[PATH_MAX];
    snprintf(installed, sizeof installed, "%s/%s", NIMBREL_INSTALLED_MODULE_DIR, nimbrel::ProgramModule::fileName);
    return dlopen(installed, RTLD_LAZY | RTLD_LOCAL);
}

}  // namespace

int main(int argc, char* argv[]) {
    void* const module = openModule();
    const auto entry =
        module ? reinterpret_cast<nimbrel::ProgramModule::Entry>(dlsym(module, nimbrel::ProgramModule::entryName))
               : nullptr;
    if (entry == nullptr) {
        fprintf(stderr, "nimbrel: the program's module cannot be opened: %s\n", dlerror());
        return 1;
    }
    return entry(argc, argv);
}
