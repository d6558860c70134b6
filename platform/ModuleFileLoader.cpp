#include "platform/ModuleFileLoader.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ModuleFileCheck.h"

namespace nimbrel::ModuleFileLoader {

namespace {

void refuse(Result& result, const char* text) {
    result.outcome = Result::Outcome::refused;
    snprintf(result.reason, sizeof result.reason, "%s", text);
}

// Nothing at `path` that opens, as open said: either nothing at all, or a link whose target is missing.
void describeMissing(Result& result) {
    struct stat link {};
    if (lstat(result.path, &link) != 0 || !S_ISLNK(link.st_mode)) return;
    char target[PATH_MAX];
    const ssize_t length = readlink(result.path, target, sizeof target - 1);
    target[length > 0 ? length : 0] = '\0';
    result.outcome = Result::Outcome::refused;
    snprintf(result.reason, sizeof result.reason, "it is a link to %.440s, which does not exist", target);
}

// The dynamic linker's failure, without the name it was given where it names that first: the file is named
// by its path.
const char* withoutName(const char* error, const char* name) {
    if (error == nullptr) return "the dynamic linker gave no reason";
    const size_t nameLength = strlen(name);
    if (strncmp(error, name, nameLength) == 0 && strncmp(error + nameLength, ": ", 2) == 0)
        return error + nameLength + 2;
    return error;
}

// The dynamic linker records the module under the name it was opened by, "/proc/self/fd/<n>", which names
// another file in every other process: a debugger that attaches would read that name in its own process
// (and wait on a pipe of its own of that number), and a backtrace names the descriptor, not the file. The
// record is given the name of the file loaded instead, as the process's maps name it; the name the linker
// matches later opens against stays the descriptor's. Where either cannot be had, the record keeps the
// descriptor's name.
void nameAfterItsFile(void* handle, const char* descriptorName) {
    char path[PATH_MAX];
    const ssize_t length = readlink(descriptorName, path, sizeof path - 1);
    link_map* record = nullptr;
    if (length <= 0 || dlinfo(handle, RTLD_DI_LINKMAP, &record) != 0 || record == nullptr) return;
    path[length] = '\0';
    // The linker frees the record's name with the record; the name it gave is left to the end of the
    // process, for another thread may be reading it.
    if (char* const name = strdup(path)) record->l_name = name;
}

// Loads the regular file open at `descriptor` once the check finds it loadable.
void loadChecked(Result& result, int descriptor, int dlopenFlags) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return refuse(result, strerror(errno));
    if (!S_ISREG(status.st_mode)) return refuse(result, "not a regular file");
    if (!ModuleFileCheck::isLoadable(descriptor, static_cast<unsigned long long>(status.st_size), result.reason,
                                     sizeof result.reason)) {
        result.outcome = Result::Outcome::refused;
        return;
    }
    char name[32];
    snprintf(name, sizeof name, "/proc/self/fd/%d", descriptor);
    result.handle = dlopen(name, dlopenFlags);
    if (result.handle == nullptr) return refuse(result, withoutName(dlerror(), name));
    nameAfterItsFile(result.handle, name);
    result.outcome = Result::Outcome::loaded;
}

}  // namespace

Result load(const char* path, int dlopenFlags) {
    Result result;
    result.path = path;
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT) {
            describeMissing(result);
        } else {
            refuse(result, strerror(errno));
        }
        return result;
    }
    loadChecked(result, descriptor, dlopenFlags);
    if (result.outcome != Result::Outcome::loaded) close(descriptor);
    return result;
}

Result loadFirst(const char* const* paths, size_t count, int dlopenFlags) {
    Result result;
    for (size_t index = 0; index < count && result.outcome == Result::Outcome::absent; ++index)
        result = load(paths[index], dlopenFlags);
    return result;
}

}  // namespace nimbrel::ModuleFileLoader
