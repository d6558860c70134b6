#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nimbrel {

// The zone file the C library reads for a value of `TZ`, its bytes and its name in the zone folder. The file:
// without `TZ` the local zone file; else `TZ`'s value less a leading colon (empty: "Universal"), a path when
// absolute, else a path in the folder `TZDIR` names, or in the zone folder when it names none. Only a regular
// file of at most `maximumZoneFileSize` bytes is read. Its name is a path in the zone folder (the folder Qt and
// the calendar store read zones from by name) whose file holds the same bytes: first the file's own place,
// and each place its links lead through (up to `mostLinks` of them), as a path in the folder that holds it
// (`TZDIR`'s or the zone folder), its folders' links followed; else, for a file that no such place names
// (a copy of a zone file), the regular file in the zone folder with the same bytes (of several, the first by
// name). No name for a value that names no readable file (a zone rule such as "JST-9", or nothing), nor for a
// file that no zone file matches. One thread at a time.
class TimeZoneNameResolver {
public:
    static constexpr const char* localZoneFile = "/etc/localtime";
    static constexpr const char* zoneFolder = "/usr/share/zoneinfo";
    // Far above any zone file (the largest are some 3 KiB).
    static constexpr std::size_t maximumZoneFileSize = 64 * 1024;
    // As many links as the system follows in a path.
    static constexpr int mostLinks = 40;

    struct Resolution {
        std::optional<std::string> name;
        // The file `TZ` or its absence names, as named.
        std::filesystem::path file;
        // No place along the file's links names it: its name, if any, was found by its bytes.
        bool byContent = false;
        // The file's bytes, where it is a regular file of at most `maximumZoneFileSize` bytes.
        std::optional<std::string> bytes;

        bool operator==(const Resolution&) const = default;
    };

    explicit TimeZoneNameResolver(std::filesystem::path localZone = localZoneFile,
                                  std::filesystem::path folder = zoneFolder);

    // `tz` and `tzdir` are the values of `TZ` and `TZDIR`, null when they are not set.
    Resolution resolve(const char* tz, const char* tzdir = nullptr) const;
    // The file alone, as named, without reading it.
    std::filesystem::path fileOf(const char* tz, const char* tzdir = nullptr) const;

private:
    // The paths in the zone folders of the file and of each place its links lead through, in that order.
    std::vector<std::string> placesOf(const std::filesystem::path& file, const char* tzdir) const;

    std::filesystem::path localZone_;
    std::filesystem::path folder_;
    // The last copy named by its bytes (by its path, device, inode, size and times) and its name: while
    // it is unchanged, the folder is not searched again.
    mutable std::optional<std::pair<std::string, std::optional<std::string>>> copyNamed_;
};

}  // namespace nimbrel
