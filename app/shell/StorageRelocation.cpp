#include "app/shell/StorageRelocation.h"

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/TimerPersistence.h"
#include "platform/AppLogger.h"
#include "platform/files/StateStore.h"

namespace nimbrel {

namespace {

constexpr const char* defaultsFileName = "defaults.conf";

// An earlier file that is there: what reading it gave.
struct EarlierFile {
    std::filesystem::path file;
    bool link = false;
    FileSystemClient::ReadResult read;
};

// The bytes that the new file is to hold, made from those of the earlier files found (in their order), and
// what the log adds once they are there.
struct Joined {
    std::string bytes;
    QString note{};
};
// Nothing when the earlier files cannot be made one.
using Joining = std::function<std::optional<Joined>(const std::vector<std::string>& earlier)>;

std::optional<Joined> onlyFile(const std::vector<std::string>& earlier) {
    return Joined{earlier.front()};
}

// The state files as one, the later file's value winning where both hold a key. One file is
// moved as it is (in the INI form of earlier versions too, which the store converts at its first read).
std::optional<Joined> joinedDefaults(const std::vector<std::string>& earlier) {
    if (earlier.size() == 1) return Joined{earlier.front()};
    QVariantMap joined;
    bool converted = false;
    for (const std::string& bytes : earlier) {
        const auto contents = StateStore::contentsOf(bytes);
        if (!contents) return std::nullopt;
        joined.insert(contents->values);
        converted = converted || contents->earlierForm;
    }
    return Joined{StateStore::bytesOf(joined), converted ? StateStore::conversionNote(joined.size()) : QString()};
}

void logLeft(const std::filesystem::path& file, const char* reason) {
    AppLogger::persistence().error(
        QStringLiteral("%1 left where an earlier version kept it, and used there: %2")
            .arg(QString::fromStdString(file.filename().string()), QString::fromLatin1(reason)));
}

// Moves the earlier files to `destination` as one file. The file in use afterwards: `destination`, or the
// last earlier file found when they stay where they are.
std::filesystem::path relocated(FileSystemClient& files, const std::vector<std::filesystem::path>& earlierFiles,
                                const std::filesystem::path& destination, const Joining& joining) {
    std::vector<EarlierFile> found;
    for (const std::filesystem::path& file : earlierFiles) {
        EarlierFile earlier{.file = file, .link = files.isSymbolicLink(file), .read = files.read(file)};
        if (earlier.link || earlier.read.status != FileSystemClient::ReadResult::Status::missing) {
            found.push_back(std::move(earlier));
        }
    }
    if (found.empty()) return destination;
    const std::filesystem::path& kept = found.back().file;

    const auto there = files.read(destination);
    if (there.status == FileSystemClient::ReadResult::Status::read) {
        bool left = false;
        for (const EarlierFile& earlier : found) {
            const bool same = !earlier.link && earlier.read.status == FileSystemClient::ReadResult::Status::read &&
                              earlier.read.bytes == there.bytes;
            left = left || !same || !files.remove(earlier.file);
        }
        if (left) {
            AppLogger::persistence().notice(
                QStringLiteral("%1 is both where an earlier version kept it and at its place now: the one at its "
                               "place now is used, the earlier one left as it is")
                    .arg(QString::fromStdString(destination.filename().string())));
        }
        return destination;
    }
    if (there.status == FileSystemClient::ReadResult::Status::failed) {
        logLeft(kept, "what stands at its place now cannot be read");
        return kept;
    }
    std::vector<std::string> contents;
    for (EarlierFile& earlier : found) {
        if (earlier.link) {
            logLeft(earlier.file, "a symbolic link is not moved");
            return kept;
        }
        if (earlier.read.status != FileSystemClient::ReadResult::Status::read) {
            logLeft(earlier.file, "not a regular file that can be read");
            return kept;
        }
        contents.push_back(std::move(earlier.read.bytes));
    }
    const std::optional<Joined> joined = joining(contents);
    if (!joined) {
        logLeft(kept, "its keys cannot be read");
        return kept;
    }
    std::error_code ignored;
    std::filesystem::create_directories(destination.parent_path(), ignored);
    if (!files.writeAtomically(destination, joined->bytes)) {
        logLeft(kept, "it could not be written at its place now");
        return kept;
    }
    const auto written = files.read(destination);
    if (written.status != FileSystemClient::ReadResult::Status::read || written.bytes != joined->bytes) {
        files.remove(destination);
        logLeft(kept, "what was written at its place now read back otherwise");
        return kept;
    }
    for (const EarlierFile& earlier : found) {
        if (!files.remove(earlier.file)) {
            AppLogger::persistence().error(
                QStringLiteral("%1 was copied to its place now, but the earlier file could not be removed")
                    .arg(QString::fromStdString(earlier.file.filename().string())));
        }
    }
    AppLogger::persistence().notice(QStringLiteral("%1 moved from where an earlier version kept it")
                                        .arg(QString::fromStdString(destination.filename().string())));
    if (!joined->note.isEmpty()) AppLogger::persistence().notice(joined->note);
    return destination;
}

bool isSetAsideSettings(const std::string& name) {
    return name.starts_with(SettingsStore::corruptBackupPrefix) || name.starts_with(SettingsStore::newerBackupPrefix);
}

// The names of the files in the earlier folder that are not folders and not the temporary files of a
// killed write, which nobody reads.
std::vector<std::string> earlierFileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code typeError;
        const std::string name = entry->path().filename().string();
        if (name.starts_with('.') || entry->symlink_status(typeError).type() == std::filesystem::file_type::directory ||
            typeError) {
            continue;
        }
        names.push_back(name);
    }
    return names;
}

StorageLocations relocatedFiles(FileSystemClient& files, const StorageFolders& folders) {
    const std::filesystem::path& earlier = folders.earlierFolders.front();
    const auto settings =
        relocated(files, {earlier / SettingsStore::fileName}, folders.config / SettingsStore::fileName, onlyFile);
    std::vector<std::filesystem::path> earlierDefaults{earlier / defaultsFileName};
    if (folders.earlierConfigDefaults) earlierDefaults.push_back(*folders.earlierConfigDefaults);
    const StorageLocations locations{
        .settingsFolder = settings.parent_path(),
        .timerFolder = relocated(files, {earlier / TimerPersistence::fileName},
                                 folders.state / TimerPersistence::fileName, onlyFile)
                           .parent_path(),
        .defaultsFile = relocated(files, earlierDefaults, folders.state / defaultsFileName, joinedDefaults),
        .stateFolder = folders.state,
    };
    // The rest: the settings' set-aside copies beside the settings, every other file (the lock card's
    // report) in the state folder.
    for (const std::string& name : earlierFileNames(earlier)) {
        if (name == SettingsStore::fileName || name == TimerPersistence::fileName || name == defaultsFileName) {
            continue;
        }
        if (!isSetAsideSettings(name)) {
            relocated(files, {earlier / name}, folders.state / name, onlyFile);
        } else if (locations.settingsFolder == folders.config) {
            relocated(files, {earlier / name}, folders.config / name, onlyFile);
        }
    }
    // Only an empty folder is removed.
    for (const std::filesystem::path& folder : folders.earlierFolders)
        ::rmdir(folder.c_str());
    return locations;
}

// Whether anything of an earlier version is there to move or remove: any earlier folder or the earlier
// second defaults file (what cannot be looked at counts as there).
bool earlierFilesMayBeThere(const StorageFolders& folders) {
    std::vector<std::filesystem::path> earlier = folders.earlierFolders;
    if (folders.earlierConfigDefaults) earlier.push_back(*folders.earlierConfigDefaults);
    return std::ranges::any_of(earlier, [](const std::filesystem::path& place) {
        std::error_code error;
        const auto status = std::filesystem::symlink_status(place, error);
        return status.type() != std::filesystem::file_type::not_found;
    });
}

}  // namespace

StorageLocations StorageRelocation::relocate(BackgroundFileWriter& writer, const StorageFolders& folders) {
    // Most starts find nothing of an earlier version: they need neither the writer's thread nor a wait.
    if (!earlierFilesMayBeThere(folders)) {
        return StorageLocations{.settingsFolder = folders.config,
                                .timerFolder = folders.state,
                                .defaultsFile = folders.state / defaultsFileName,
                                .stateFolder = folders.state};
    }
    StorageLocations locations;
    writer.runAndWait([&locations, &folders, files = writer.files()] { locations = relocatedFiles(*files, folders); });
    return locations;
}

}  // namespace nimbrel
