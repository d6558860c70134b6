#include "platform/files/PrivateFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace nimbrel::PrivateFolders {

bool make(const std::filesystem::path& folder) {
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        // What stands there already (a folder, a link to one, or anything else) is left as it is: a
        // folder below it then cannot be made, which the last check tells.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return false;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

bool keepPrivate(const std::filesystem::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) {
        return false;
    }
    return (status.st_mode & 0777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

}  // namespace nimbrel::PrivateFolders
