/*
 * Finds ".desktop" files in an ordered list of folders and turns them into a name, an icon and a
 * listed flag. `entry` looks for one identifier and `installed` walks the folders; both hand the
 * chosen file to `read`, which bounds its size and passes the text to `parse` for GLib and GIO to
 * judge. Folder order is precedence in both searches. Folder errors land in an `error_code`, so an
 * unreadable folder is passed over instead of throwing.
 */
#include "platform/workspace/DesktopApplicationEntries.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>

#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

namespace {

constexpr std::string_view entrySuffix = ".desktop";

// Folds only A to Z, whatever the locale; the bytes of multi-byte UTF-8 characters stay as they
// are.
std::string asciiLowercase(std::string text) {
    for (char& character : text) {
        if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
    }
    return text;
}

// Cut to at most `limit` bytes without splitting a UTF-8 sequence.
std::string cutAtCharacter(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // The early return above keeps `text[end]` in range. With a limit of 256 and a two-byte letter
    // at bytes 255 and 256, byte 256 is a continuation byte, so `end` steps back to 255 and the
    // whole letter is dropped.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

std::filesystem::path environmentFolder(const char* variable, const std::filesystem::path& fallback) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset.
    if (value == nullptr || *value == '\0') return fallback;
    return value;
}

}  // namespace

// `gio` is kept by reference and must outlive this object.
DesktopApplicationEntries::DesktopApplicationEntries(std::vector<std::filesystem::path> applicationFolders,
                                                     const GioLibraries& gio)
    : folders_(std::move(applicationFolders)), gio_(gio) {}

std::vector<std::filesystem::path> DesktopApplicationEntries::xdgApplicationFolders() {
    std::vector<std::filesystem::path> folders;
    const char* home = std::getenv("HOME");
    const std::filesystem::path homeData = home != nullptr ? std::filesystem::path(home) / ".local/share"
                                                           : std::filesystem::path();
    const auto dataHome = environmentFolder("XDG_DATA_HOME", homeData);
    // Relative paths are skipped, as the XDG rules ask. Without HOME the fallback is empty, so
    // unless XDG_DATA_HOME is set no user folder is added.
    if (!dataHome.empty() && dataHome.is_absolute()) folders.push_back(dataHome / "applications");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string_view list = dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share";
    while (!list.empty()) {
        const auto colon = list.find(':');
        // An empty item is not absolute and drops out: "/a::/b" gives "/a/applications" and
        // "/b/applications". For the last item `colon` is npos, and `substr` takes the rest.
        const std::filesystem::path folder(std::string(list.substr(0, colon)));
        if (folder.is_absolute()) folders.push_back(folder / "applications");
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return folders;
}

std::optional<DesktopApplicationEntry> DesktopApplicationEntries::entry(const std::string& identifier) const {
    // The explicit length of 2 keeps the NUL in the search set; without it the literal would end
    // after the slash.
    if (identifier.empty() || identifier.find_first_of(std::string("/\0", 2)) != std::string::npos ||
        identifier == "." || identifier == ".." || gio_.functions() == nullptr) {
        return std::nullopt;
    }
    const std::string fileName = identifier + std::string(entrySuffix);
    for (const auto& folder : folders_) {
        const auto file = folder / fileName;
        std::error_code error;
        if (!std::filesystem::exists(file, error)) continue;
        // The first file that exists decides, even when `read` rejects it: a broken entry in an
        // earlier folder hides a good one in a later folder.
        return read(file);
    }
    // The settings keep identifiers lower-cased: an entry whose file name differs only in case is the one
    // meant when none matches exactly.
    const std::string folded = asciiLowercase(fileName);
    for (const auto& folder : folders_) {
        std::error_code error;
        std::filesystem::directory_iterator listing(folder, error);
        // Counted afresh for each folder. Within a folder the listing order is unspecified, so
        // which of two names differing only in case wins is not fixed.
        std::size_t looked = 0;
        for (; !error && listing != std::filesystem::directory_iterator() && looked < maximumFolderListing;
             listing.increment(error), ++looked) {
            if (asciiLowercase(listing->path().filename().string()) == folded) return read(listing->path());
        }
    }
    return std::nullopt;
}

std::optional<DesktopApplicationEntry> DesktopApplicationEntries::read(const std::filesystem::path& file) const {
    std::error_code error;
    // Tested before opening, because opening a FIFO could block the caller.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    // One byte over the limit tells a full-sized file from a larger one without reading it all:
    // 65536 bytes are accepted, while a count of 65537 means the file is too large.
    std::string text(maximumEntrySize + 1, '\0');
    stream.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the eof and fail bits, so only `bad` marks a real read
    // error here.
    if (stream.bad()) return std::nullopt;
    const auto count = static_cast<std::size_t>(stream.gcount());
    if (count > maximumEntrySize) return std::nullopt;
    text.resize(count);
    return parse(text);
}

std::vector<DesktopApplicationEntries::InstalledApplication> DesktopApplicationEntries::installed() const {
    std::vector<InstalledApplication> applications;
    if (gio_.functions() == nullptr) return applications;
    std::set<std::string> seen;
    for (const auto& folder : folders_) {
        std::error_code error;
        std::filesystem::directory_iterator listing(folder, error);
        std::size_t looked = 0;
        for (; !error && listing != std::filesystem::directory_iterator() && looked < maximumFolderListing &&
               applications.size() < maximumInstalledApplications;
             listing.increment(error), ++looked) {
            const std::string name = listing->path().filename().string();
            // The size test also drops a file named just ".desktop", whose identifier would be
            // empty. "player.desktop" has 14 bytes, less 8 for the suffix, leaving "player".
            if (name.size() <= entrySuffix.size() || !name.ends_with(entrySuffix)) continue;
            std::string identifier = name.substr(0, name.size() - entrySuffix.size());
            // An earlier folder's entry stands for the identifier, listed or not.
            if (!seen.insert(identifier).second) continue;
            auto entry = read(listing->path());
            if (entry && entry->listed) applications.push_back({std::move(identifier), std::move(*entry)});
        }
    }
    return applications;
}

std::optional<DesktopApplicationEntry> DesktopApplicationEntries::parse(const std::string& text) const {
    const GioFunctions* const gio = gio_.functions();
    if (gio == nullptr) return std::nullopt;
    // Read as the desktop reads it: GLib's key file, then GIO's rules for an application entry.
    const std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file(g_key_file_new(), &g_key_file_free);
    if (!g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE, nullptr)) {
        return std::nullopt;
    }
    const GObjectPointer<GDesktopAppInfo> application(gio->g_desktop_app_info_new_from_keyfile(file.get()));
    // Without a Name GIO makes one up ("Unnamed"): such an entry names no application.
    if (!application || gio->g_desktop_app_info_has_key(application.get(), "Name") == FALSE) return std::nullopt;
    auto* const info = gio->cast<GAppInfo>(application.get(), gio->g_app_info_get_type());
    const char* name = gio->g_app_info_get_name(info);
    if (name == nullptr || *name == '\0') return std::nullopt;
    // GIO returns this string newly allocated, hence `g_free`; the name above belongs to the
    // application object and is copied into the result before that object goes.
    const std::unique_ptr<char, decltype(&g_free)> icon(gio->g_desktop_app_info_get_string(application.get(), "Icon"),
                                                        &g_free);
    return DesktopApplicationEntry{.name = cutAtCharacter(name, maximumNameSize),
                                   .icon = icon ? std::string(icon.get()) : std::string(),
                                   .listed = gio->g_app_info_should_show(info) != FALSE &&
                                             gio->g_desktop_app_info_get_is_hidden(application.get()) == FALSE};
}

}  // namespace nimbrel
