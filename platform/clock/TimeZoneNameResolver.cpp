#include "platform/clock/TimeZoneNameResolver.h"

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/files/LocalFileSystemClient.h"

namespace nimbrel {
namespace {

// A path in the zone folder as a zone's name: the trees of the same zones counted without and with leap
// seconds ("posix/Europe/Berlin", "right/Europe/Berlin") name them as the folder's root does.
std::string zoneName(const std::filesystem::path& inFolder) {
    auto part = inFolder.begin();
    if (*part == "posix" || *part == "right") {
        const std::filesystem::path prefix = *part;
        if (++part != inFolder.end()) return inFolder.lexically_relative(prefix).string();
    }
    return inFolder.string();
}

std::optional<std::string> contentOf(const std::filesystem::path& file) {
    FileSystemClient::ReadResult read = LocalFileSystemClient().read(file, TimeZoneNameResolver::maximumZoneFileSize);
    if (read.status != FileSystemClient::ReadResult::Status::read) return std::nullopt;
    return std::move(read.bytes);
}

// The name of the regular file in the folder with the bytes of `file`, the first by name. The folder's
// links are not followed: each zone is looked at under its own name, once. The leap-second tree holds other
// bytes than the zones it is named after and is passed over, as is a "posix" tree of copies.
std::optional<std::string> nameByContent(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const std::optional<std::string> bytes = contentOf(file);
    if (!bytes) return std::nullopt;
    std::optional<std::string> found;
    std::error_code error;
    std::filesystem::recursive_directory_iterator entry(
        folder, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        const std::filesystem::path inFolder = entry->path().lexically_relative(folder);
        if (entry.depth() == 0 && (inFolder == "posix" || inFolder == "right")) {
            entry.disable_recursion_pending();
            continue;
        }
        std::error_code statusError;
        if (entry->is_symlink(statusError) || !entry->is_regular_file(statusError) ||
            entry->file_size(statusError) != bytes->size() || statusError) {
            continue;
        }
        if (found && !(inFolder.string() < *found)) continue;
        if (contentOf(entry->path()) == bytes) found = inFolder.string();
    }
    return found;
}

// The file's path, device, inode, size and times (while they stay, so do its bytes); empty when it cannot
// be looked at.
std::string copyIdentity(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return {};
    std::string identity = file.string();
    for (const auto value :
         {static_cast<long long>(status.st_dev), static_cast<long long>(status.st_ino),
          static_cast<long long>(status.st_size), static_cast<long long>(status.st_mtim.tv_sec),
          static_cast<long long>(status.st_mtim.tv_nsec), static_cast<long long>(status.st_ctim.tv_sec),
          static_cast<long long>(status.st_ctim.tv_nsec)}) {
        identity += '\n' + std::to_string(value);
    }
    return identity;
}

}  // namespace

TimeZoneNameResolver::TimeZoneNameResolver(std::filesystem::path localZone, std::filesystem::path folder)
    : localZone_(std::move(localZone)), folder_(std::move(folder)) {}

std::filesystem::path TimeZoneNameResolver::fileOf(const char* tz, const char* tzdir) const {
    if (!tz) return localZone_;
    std::string_view value(tz);
    if (value.starts_with(':')) value.remove_prefix(1);
    if (value.empty()) value = "Universal";
    if (value.starts_with('/')) return value;
    return (tzdir && *tzdir != '\0' ? std::filesystem::path(tzdir) : folder_) / value;
}

TimeZoneNameResolver::Resolution TimeZoneNameResolver::resolve(const char* tz, const char* tzdir) const {
    Resolution resolution{.name = std::nullopt, .file = fileOf(tz, tzdir), .byContent = false};
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(resolution.file, error);
    if (error || !std::filesystem::is_regular_file(target, error)) return resolution;
    const std::filesystem::path folder = std::filesystem::canonical(folder_, error);
    if (error) return resolution;
    const std::filesystem::path inFolder = target.lexically_relative(folder);
    if (!inFolder.empty() && *inFolder.begin() != "..") {
        resolution.name = zoneName(inFolder);
    } else {
        resolution.byContent = true;
        const std::string copy = copyIdentity(target);
        if (copy.empty()) return resolution;
        if (!copyNamed_ || copyNamed_->first != copy) copyNamed_.emplace(copy, nameByContent(target, folder));
        resolution.name = copyNamed_->second;
    }
    return resolution;
}

}  // namespace nimbrel
