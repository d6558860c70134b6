#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace nimbrel {

// The name in the time-zone database ("Europe/Berlin") of the zone file the C library reads for a value
// of `TZ`: without `TZ` the local zone file; else its value less a leading colon (empty: "Universal"), a
// path when absolute, else a path in the folder `TZDIR` names, or in the zone folder when it names none.
// The name is the file's path in the zone folder once every link is followed (the local zone file is a
// link into it, as the tools that set the zone make it), less a leading "posix/" or "right/". A file
// outside the folder (a copy of a zone file) is named after the regular file in the folder with the same
// bytes (of several, the first by name). Only regular files of at most `maximumZoneFileSize` bytes are
// read. No name for a value that names no regular file (a zone rule such as "JST-9", or nothing), nor for
// a copy that no zone file matches. One thread at a time.
class TimeZoneNameResolver {
public:
    static constexpr const char* localZoneFile = "/etc/localtime";
    static constexpr const char* zoneFolder = "/usr/share/zoneinfo";
    // Far above any zone file (the largest are some 3 KiB).
    static constexpr std::size_t maximumZoneFileSize = 64 * 1024;

    struct Resolution {
        std::optional<std::string> name;
        // The file `TZ` or its absence names, as named.
        std::filesystem::path file;
        // The file is no link into the zone folder: its name, if any, was found by its bytes.
        bool byContent = false;

        bool operator==(const Resolution&) const = default;
    };

    explicit TimeZoneNameResolver(std::filesystem::path localZone = localZoneFile,
                                  std::filesystem::path folder = zoneFolder);

    // `tz` and `tzdir` are the values of `TZ` and `TZDIR`, null when they are not set.
    Resolution resolve(const char* tz, const char* tzdir = nullptr) const;
    // The file alone, as named, without reading it.
    std::filesystem::path fileOf(const char* tz, const char* tzdir = nullptr) const;

private:
    std::filesystem::path localZone_;
    std::filesystem::path folder_;
    // The last copy named by its bytes (by its path, device, inode, size and times) and its name: while
    // it is unchanged, the folder is not searched again.
    mutable std::optional<std::pair<std::string, std::optional<std::string>>> copyNamed_;
};

}  // namespace nimbrel
