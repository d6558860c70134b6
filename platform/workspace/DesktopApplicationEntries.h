#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/gio/GioLibraries.h"

namespace nimbrel {

// An installed application as the desktop lists it: its name (in the user's language where the entry
// has it) and its icon (a theme icon name or an absolute file path; empty when the entry names none), and
// whether the desktop offers it in its lists of applications (not for an entry marked NoDisplay or
// Hidden, or shown only in other desktops).
struct DesktopApplicationEntry {
    std::string name;
    std::string icon;
    bool listed = true;

    bool operator==(const DesktopApplicationEntry&) const = default;
};

// The desktop's application entries: "<identifier>.desktop" in the "applications" folder of each XDG
// data folder, the first found winning. Identifiers compare case-sensitively, as file names do; one that
// names no entry exactly stands for the first whose file name differs only in ASCII case. Every
// read is bounded: an entry that is not a regular file, is larger than `maximumEntrySize`, cannot be
// read, or that GIO does not take for an application (no "Desktop Entry" group, a Type other than
// "Application", a TryExec program that is not there) or that has no name is not an application. Without
// GIO (`gio` could not be opened) nothing is read: there are no entries. Any thread.
class DesktopApplicationEntries {
public:
    static constexpr std::size_t maximumEntrySize = 64 * 1024;
    // Longer names are cut to this many bytes (at a character boundary).
    static constexpr std::size_t maximumNameSize = 256;
    // At most this many files of a folder are looked at for an identifier that differs in case.
    static constexpr std::size_t maximumFolderListing = 8192;

    // The folders searched, in order; entries are read through `gio`, opened at the first read.
    explicit DesktopApplicationEntries(std::vector<std::filesystem::path> applicationFolders,
                                       const GioLibraries& gio = GioLibraries::installed());
    // $XDG_DATA_HOME (default ~/.local/share) then each folder of $XDG_DATA_DIRS (default
    // /usr/local/share:/usr/share), each with "applications" appended.
    static std::vector<std::filesystem::path> xdgApplicationFolders();

    const std::vector<std::filesystem::path>& folders() const { return folders_; }
    // The entry of the identifier; none for an identifier that could name a path, or no readable entry.
    std::optional<DesktopApplicationEntry> entry(const std::string& identifier) const;

    // The applications the desktop lists, by identifier, each from the first folder that has its entry,
    // in no particular order; at most `maximumFolderListing` files of each folder and
    // `maximumInstalledApplications` applications in all.
    struct InstalledApplication {
        std::string identifier;
        DesktopApplicationEntry entry;
        bool operator==(const InstalledApplication&) const = default;
    };
    static constexpr std::size_t maximumInstalledApplications = 4096;
    std::vector<InstalledApplication> installed() const;

    // One entry file read and parsed; none when it is no application entry (see above).
    std::optional<DesktopApplicationEntry> read(const std::filesystem::path& file) const;
    // Reads the text of an entry through GLib's key file and GIO's application entry.
    std::optional<DesktopApplicationEntry> parse(const std::string& text) const;

private:
    std::vector<std::filesystem::path> folders_;
    const GioLibraries& gio_;
};

}  // namespace nimbrel
