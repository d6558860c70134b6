/*
 * Finds the zone file that TZ, TZDIR or their absence points to, reads it and looks for its name
 * in the zone folder. The names met along the file's chain of links are tried first, and one
 * counts only where the zone folder holds the same bytes under it. Failing that, the whole folder
 * is searched by content, and the outcome is kept for as long as the file's identity stays the
 * same.
 */
#include "platform/clock/TimeZoneNameResolver.h"

#include <sys/stat.h>

#include <algorithm>
#include <string_view>
#include <system_error>

#include "platform/files/LocalFileSystemClient.h"

namespace nimbrel {
namespace {

// Any status other than a completed read gives nothing, so an unreadable file counts as no zone
// file.
std::optional<std::string> contentOf(const std::filesystem::path& file) {
    FileSystemClient::ReadResult read = LocalFileSystemClient().read(file, TimeZoneNameResolver::maximumZoneFileSize);
    if (read.status != FileSystemClient::ReadResult::Status::read) return std::nullopt;
    return std::move(read.bytes);
}

// The name of the regular file in the folder that holds `bytes`, the first by name. The folder's links are not
// followed: each zone is looked at under its own name, once. The leap-second tree holds other bytes than the
// zones it is named after and is passed over, as is a "posix" tree of copies.
std::optional<std::string> nameByContent(const std::string& bytes, const std::filesystem::path& folder) {
    std::optional<std::string> found;
    std::error_code error;
    std::filesystem::recursive_directory_iterator entry(
        folder, std::filesystem::directory_options::skip_permission_denied, error);
    // An error of the walk itself ends it, and what was found until then is still returned.
    for (; !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        const std::filesystem::path inFolder = entry->path().lexically_relative(folder);
        if (entry.depth() == 0 && (inFolder == "posix" || inFolder == "right")) {
            entry.disable_recursion_pending();
            continue;
        }
        // Kept apart from the walk's error, so that one entry that cannot be looked at is skipped
        // without ending the search. The size is compared first, which spares reading files that
        // cannot match.
        std::error_code statusError;
        if (entry->is_symlink(statusError) || !entry->is_regular_file(statusError) ||
            entry->file_size(statusError) != bytes.size() || statusError) {
            continue;
        }
        // Directory order is unspecified, so a later file is read only if its name sorts before
        // the one found: after "B", "C" is passed over and "A" is read.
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
    // The change time is included because it moves even when a copying tool sets the modification
    // time back.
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

// Without TZ this is the local zone file. A leading colon is dropped, so ":Europe/Paris" gives
// Europe/Paris under TZDIR, or under the zone folder where TZDIR is unset or empty. An empty
// value, or a colon alone, gives "Universal", and an absolute path is taken as it stands.
std::filesystem::path TimeZoneNameResolver::fileOf(const char* tz, const char* tzdir) const {
    if (!tz) return localZone_;
    std::string_view value(tz);
    if (value.starts_with(':')) value.remove_prefix(1);
    if (value.empty()) value = "Universal";
    if (value.starts_with('/')) return value;
    return (tzdir && *tzdir != '\0' ? std::filesystem::path(tzdir) : folder_) / value;
}

// Follows the links one step at a time, since resolving them all at once would lose the names
// between. A local zone file linked to Europe/Paris in the zone folder gives "Europe/Paris"; if
// that is a link too, its target's name comes after it.
std::vector<std::string> TimeZoneNameResolver::placesOf(const std::filesystem::path& file, const char* tzdir) const {
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    for (const std::filesystem::path& folder :
         {tzdir && *tzdir != '\0' ? std::filesystem::path(tzdir) : std::filesystem::path(), folder_}) {
        if (folder.empty()) continue;
        // Resolved so that it compares with the resolved paths below; a folder that does not exist
        // is left out.
        std::filesystem::path found = std::filesystem::canonical(folder, error);
        if (!error) folders.push_back(std::move(found));
    }
    std::vector<std::string> places;
    std::filesystem::path step = std::filesystem::absolute(file, error);
    // The bound ends the walk where links form a loop.
    for (int links = 0; !error && links <= mostLinks; ++links) {
        // Only the parent is resolved: the last part may itself be a link, and its own name is
        // wanted.
        const std::filesystem::path placed = std::filesystem::canonical(step.parent_path(), error) / step.filename();
        if (error) break;
        for (const std::filesystem::path& folder : folders) {
            const std::string place = placed.lexically_relative(folder).string();
            // A relative path that begins with ".." lies outside the folder, and a place met under
            // both folders is listed once.
            if (!place.empty() && !place.starts_with("..") &&
                std::find(places.begin(), places.end(), place) == places.end()) {
                places.push_back(place);
            }
        }
        if (!std::filesystem::is_symlink(placed, error) || error) break;
        const std::filesystem::path target = std::filesystem::read_symlink(placed, error);
        // A relative target counts from the folder that holds the link.
        step = target.is_absolute() ? target : placed.parent_path() / target;
    }
    return places;
}

TimeZoneNameResolver::Resolution TimeZoneNameResolver::resolve(const char* tz, const char* tzdir) const {
    Resolution resolution{.name = std::nullopt, .file = fileOf(tz, tzdir), .byContent = false, .bytes = std::nullopt};
    resolution.bytes = contentOf(resolution.file);
    if (!resolution.bytes) return resolution;
    for (const std::string& place : placesOf(resolution.file, tzdir)) {
        // The place may come from TZDIR, whose file can differ from the zone folder's file of the
        // same name, so the bytes decide.
        if (contentOf(folder_ / place) == resolution.bytes) {
            resolution.name = place;
            return resolution;
        }
    }
    // Set before the search, so it stays true even where no name is found.
    resolution.byContent = true;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(folder_, error);
    const std::string copy = copyIdentity(resolution.file);
    if (error || copy.empty()) return resolution;
    // A search that found no name is kept as well, so an unknown file does not cause a new walk at
    // each call.
    if (!copyNamed_ || copyNamed_->first != copy) copyNamed_.emplace(copy, nameByContent(*resolution.bytes, folder));
    resolution.name = copyNamed_->second;
    return resolution;
}

}  // namespace nimbrel
