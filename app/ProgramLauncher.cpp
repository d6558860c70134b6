// The process's entry. Loading the program's libraries (Qt and what it brings, some sixty, and their
// initialisers) takes tens of milliseconds before any code of the program runs, and a quit signal then
// would end the process at once. So the launcher, with no library but the C library, holds SIGINT,
// SIGTERM, SIGHUP and SIGQUIT back before anything else runs, then opens the program's module and runs
// it: a quit signal that comes meanwhile waits until the program's handlers exist
// (TerminationSignalNotifier::catchRequests lets the signals through) and ends it in order.
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "app/ProgramModule.h"
#include "platform/ModuleFileLoader.h"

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

// `folder`/`name` into `path`; false when it does not fit.
bool join(char (&path)[PATH_MAX], const char* folder, const char* name) {
    const int length = snprintf(path, sizeof path, "%s/%s", folder, name);
    return length > 0 && static_cast<size_t>(length) < sizeof path;
}

}  // namespace

// The module beside the launcher (a build tree, or an installed launcher's copy), and where it is absent
// the one installed relative to the launcher (the installation's module folder, under whatever prefix the
// installation went to). A module that is there but cannot be run is named with its own fault; the
// installed one is not tried in its place.
int main(int argc, char* argv[]) {
    char folder[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", folder, sizeof folder - 1);
    char* const slash = length > 0 ? static_cast<char*>(memrchr(folder, '/', static_cast<size_t>(length))) : nullptr;
    if (slash == nullptr) {
        fprintf(stderr, "nimbrel: cannot find the launcher's own folder (/proc/self/exe): %s\n",
                length < 0 ? strerror(errno) : "no folder in its path");
        return 1;
    }
    *slash = '\0';
    char beside[PATH_MAX];
    char installedFolder[PATH_MAX];
    char installed[PATH_MAX];
    if (!join(beside, folder, nimbrel::ProgramModule::fileName) ||
        !join(installedFolder, folder, NIMBREL_MODULE_DIR_FROM_LAUNCHER) ||
        !join(installed, installedFolder, nimbrel::ProgramModule::fileName)) {
        fprintf(stderr, "nimbrel: the launcher's folder is too long a path: %s\n", folder);
        return 1;
    }
    using nimbrel::ModuleFileLoader::Result;
    const char* const places[] = {beside, installed};
    Result module = nimbrel::ModuleFileLoader::loadFirst(places, 2, RTLD_LAZY | RTLD_LOCAL);
    switch (module.outcome) {
    case Result::Outcome::loaded:
        if (const auto entry = reinterpret_cast<nimbrel::ProgramModule::Entry>(
                dlsym(module.handle, nimbrel::ProgramModule::entryName))) {
            return entry(argc, argv);
        }
        snprintf(module.reason, sizeof module.reason, "it has no entry %s", nimbrel::ProgramModule::entryName);
        break;
    case Result::Outcome::absent:
        fprintf(stderr, "nimbrel: the program's module is missing: neither %s nor %s exists\n", beside, installed);
        return 1;
    case Result::Outcome::refused:
        break;
    }
    fprintf(stderr, "nimbrel: cannot open the program's module %s: %s\n", module.path, module.reason);
    return 1;
}
