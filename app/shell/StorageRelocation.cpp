#include "app/shell/StorageRelocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/StorageFileNames.h"
#include "app/shell/TimerPersistence.h"
#include "platform/AppLogger.h"
#include "platform/files/PrivateFolders.h"
#include "platform/files/StateStore.h"

namespace nimbrel {

namespace {

// The file or folder a path leads to, through links: the same for every path to it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

bool isOneOf(const std::optional<FileIdentity>& identity, const std::vector<FileIdentity>& identities) {
    return identity && std::ranges::find(identities, *identity) != identities.end();
}

// The files that the symbolic links among the folders' entries lead to.
std::vector<FileIdentity> linkTargetsIn(const std::vector<std::filesystem::path>& folders) {
    std::vector<FileIdentity> targets;
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            std::error_code typeError;
            if (!entry->is_symlink(typeError) || typeError) continue;
            if (const auto target = identityOf(entry->path())) targets.push_back(*target);
        }
    }
    return targets;
}

// The bytes that the new file is to hold, made from those of the earlier files found (in their order), and
// what the log adds once they are there.
struct Joined {
    std::string bytes;
    QString note{};
};

// How the earlier files of one kind become the file at its place now.
struct FileForm {
    // What the new file is to hold; nothing when the earlier files cannot be made one.
    std::function<std::optional<Joined>(const std::vector<std::string>& earlier)> joined;
    // Whether the file at its place now holds all that `joined` holds: what a move that stopped before
    // its removals left.
    std::function<bool(const std::string& joined, const std::string& there)> isHeldIn;
    // The most its owner reads of it.
    std::size_t readLimit = FileSystemClient::maximumReadSize;
};

const FileForm plainFile{
    .joined = [](const std::vector<std::string>& earlier) -> std::optional<Joined> { return Joined{earlier.front()}; },
    .isHeldIn = std::equal_to<>(),
};

// The values of a state file as the JSON form keeps them (what it cannot hold is not kept).
std::optional<QVariantMap> keptValues(const std::string& bytes) {
    const auto contents = StateStore::contentsOf(bytes);
    if (!contents) return std::nullopt;
    const auto kept = StateStore::contentsOf(StateStore::bytesOf(contents->values));
    return kept ? std::optional(kept->values) : std::nullopt;
}

// The state files as one, the later file's value winning where both hold a key. One file is moved as it
// is (in the INI form of earlier versions too, which the store converts at its first read).
const FileForm stateFile{
    .joined = [](const std::vector<std::string>& earlier) -> std::optional<Joined> {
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
    },
    .isHeldIn =
        [](const std::string& joined, const std::string& there) {
            const auto held = keptValues(joined);
            const auto thereContents = StateStore::contentsOf(there);
            return held && thereContents && std::ranges::all_of(held->keys(), [&](const QString& key) {
                       return thereContents->values.value(key) == held->value(key);
                   });
        },
    .readLimit = StateStore::maximumFileSize,
};

// Where an earlier version kept a file: the file, and the folder it is in as the log names it.
struct EarlierPlace {
    std::filesystem::path file;
    const char* folder;
};

// An earlier file that is there.
struct EarlierFile {
    EarlierPlace place;
    // A symbolic link stands at its path.
    bool link = false;
    // It is the file at its place now, by another path: it stays.
    bool inPlace = false;
    // Of such a file, a name of its own in another folder (a hard link), which goes as a move's earlier
    // file goes: the file keeps its name at its place now.
    bool otherName = false;
    // A symbolic link elsewhere leads to it, which a move would break.
    bool linkedTo = false;
    FileSystemClient::ReadResult read;
};

QString nameOf(const EarlierFile& earlier) {
    return QString::fromStdString(earlier.place.file.filename().string());
}

// The earlier file `used` stays where it is and is used there, because of `cause` (itself, or another
// earlier file of its kind).
void logLeft(const EarlierFile& used, const EarlierFile& cause, const char* reason) {
    QString message = QStringLiteral("%1 left in the %2 folder, where an earlier version kept it, and used there")
                          .arg(nameOf(used), QString::fromLatin1(used.place.folder));
    if (cause.place.file != used.place.file) {
        message += QStringLiteral("; the one in the %1 folder").arg(QString::fromLatin1(cause.place.folder));
    }
    AppLogger::persistence().error(message + QStringLiteral(": ") + QString::fromLatin1(reason));
}

void logMoved(const std::filesystem::path& destination) {
    AppLogger::persistence().notice(QStringLiteral("%1 moved from where an earlier version kept it")
                                        .arg(QString::fromStdString(destination.filename().string())));
}

// Moves the earlier files of the person's folders, on the file writer.
class EarlierFilesMove {
public:
    EarlierFilesMove(FileSystemClient& files, std::vector<FileIdentity> linkTargets)
        : files_(files), linkTargets_(std::move(linkTargets)) {}

    // Moves the earlier files to `destination` as one file. The file in use afterwards: `destination`, or
    // the last earlier file found when they stay where they are.
    std::filesystem::path relocated(const std::vector<EarlierPlace>& earlierFiles,
                                    const std::filesystem::path& destination, const FileForm& form) {
        // What a killed write of either place left beside it goes first.
        files_.removeTemporaryFiles(destination);
        std::vector<EarlierFile> found = earlierFilesFound(earlierFiles, destination, form);
        if (std::ranges::all_of(found, &EarlierFile::inPlace)) {
            if (removeOtherNames(found)) logMoved(destination);
            return destination;
        }
        const EarlierFile& kept = found.back();
        const std::filesystem::path& keptFile = kept.place.file;

        // A file at its place now that is none of the earlier ones is the one used; one that is an earlier
        // one takes the others in, as a file moved there would.
        if (std::ranges::none_of(found, &EarlierFile::inPlace)) {
            const auto there = files_.read(destination, form.readLimit);
            if (there.status == FileSystemClient::ReadResult::Status::read) {
                removeThoseHeldIn(found, there.bytes, form);
                return destination;
            }
            if (there.status == FileSystemClient::ReadResult::Status::failed) {
                logLeft(kept, kept, "what stands at its place now cannot be read");
                return keptFile;
            }
        }
        std::vector<std::string> contents;
        for (EarlierFile& earlier : found) {
            if (const char* reason = whyNotMoved(earlier)) {
                logLeft(kept, earlier, reason);
                return keptFile;
            }
            contents.push_back(std::move(earlier.read.bytes));
        }
        const std::optional<Joined> joined = form.joined(contents);
        if (!joined) {
            logLeft(kept, kept, "its keys cannot be read");
            return keptFile;
        }
        PrivateFolders::make(destination.parent_path());
        if (!files_.writeAtomically(destination, joined->bytes)) {
            logLeft(kept, kept, "it could not be written at its place now");
            return keptFile;
        }
        const auto written = files_.read(destination, form.readLimit);
        if (written.status != FileSystemClient::ReadResult::Status::read || written.bytes != joined->bytes) {
            if (std::ranges::none_of(found, &EarlierFile::inPlace)) files_.remove(destination);
            logLeft(kept, kept, "what was written at its place now read back otherwise");
            return keptFile;
        }
        for (const EarlierFile& earlier : found) {
            if (!earlier.inPlace && !files_.remove(earlier.place.file)) {
                AppLogger::persistence().error(
                    QStringLiteral("%1 was copied to its place now, but the earlier file could not be removed")
                        .arg(nameOf(earlier)));
            }
        }
        removeOtherNames(found);
        logMoved(destination);
        if (!joined->note.isEmpty()) AppLogger::persistence().notice(joined->note);
        return destination;
    }

private:
    // The earlier files that are there, each once however many of the paths lead to it.
    std::vector<EarlierFile> earlierFilesFound(const std::vector<EarlierPlace>& earlierFiles,
                                               const std::filesystem::path& destination, const FileForm& form) {
        const std::optional<FileIdentity> destinationIdentity = identityOf(destination);
        std::vector<EarlierFile> found;
        std::vector<FileIdentity> seen;
        for (const EarlierPlace& place : earlierFiles) {
            const std::filesystem::path& file = place.file;
            files_.removeTemporaryFiles(file);
            const std::optional<FileIdentity> identity = identityOf(file);
            if (isOneOf(identity, seen)) continue;
            if (identity) seen.push_back(*identity);
            EarlierFile earlier{.place = place,
                                .link = files_.isSymbolicLink(file),
                                .inPlace = identity && identity == destinationIdentity,
                                .linkedTo = isOneOf(identity, linkTargets_),
                                .read = files_.read(file, form.readLimit)};
            earlier.otherName = earlier.inPlace && !earlier.link && !earlier.linkedTo &&
                                !files_.isSymbolicLink(destination) && !isSameEntry(file, destination);
            if (earlier.link || earlier.read.status != FileSystemClient::ReadResult::Status::missing) {
                found.push_back(std::move(earlier));
            }
        }
        return found;
    }

    // Whether the two paths are one name in one folder (folders that are one by two paths).
    static bool isSameEntry(const std::filesystem::path& one, const std::filesystem::path& other) {
        const auto folder = identityOf(one.parent_path());
        return one.filename() == other.filename() && folder && folder == identityOf(other.parent_path());
    }

    // Removes the earlier names that are names of their own of the file at its place now; true when one
    // went.
    bool removeOtherNames(const std::vector<EarlierFile>& found) {
        bool removed = false;
        for (const EarlierFile& earlier : found) {
            removed = (earlier.otherName && files_.remove(earlier.place.file)) || removed;
        }
        return removed;
    }

    // Why the earlier file cannot be moved (or, at its place now, joined); nothing when it can.
    static const char* whyNotMoved(const EarlierFile& earlier) {
        if (earlier.link && !earlier.inPlace) return "a symbolic link is not moved";
        if (earlier.linkedTo && !earlier.inPlace) return "a symbolic link leads to it";
        if (earlier.read.status != FileSystemClient::ReadResult::Status::read) {
            return "not a regular file that can be read, or larger than its owner reads";
        }
        return nullptr;
    }

    // With a file at its place now, the earlier files are removed when it holds all they hold (together,
    // or each alone): a move that stopped before its removals. The others stay as they are.
    void removeThoseHeldIn(const std::vector<EarlierFile>& found, const std::string& there, const FileForm& form) {
        const auto heldIn = [&](const std::vector<const EarlierFile*>& earlier) {
            std::vector<std::string> contents;
            for (const EarlierFile* file : earlier) {
                if (whyNotMoved(*file)) return false;
                contents.push_back(file->read.bytes);
            }
            const auto joined = form.joined(contents);
            return joined && form.isHeldIn(joined->bytes, there);
        };
        std::vector<const EarlierFile*> all;
        for (const EarlierFile& earlier : found)
            all.push_back(&earlier);
        const bool allHeld = heldIn(all);
        bool left = false;
        for (const EarlierFile* earlier : all) {
            const bool removed = (allHeld || heldIn({earlier})) && files_.remove(earlier->place.file);
            left = left || !removed;
        }
        if (left) {
            AppLogger::persistence().notice(
                QStringLiteral("%1 is both where an earlier version kept it and at its place now: the one at its "
                               "place now is used, the earlier one left as it is")
                    .arg(nameOf(found.front())));
        }
    }

    FileSystemClient& files_;
    const std::vector<FileIdentity> linkTargets_;
};

// The names of the settings' set-aside copies in the earlier folder.
std::vector<std::string> setAsideCopiesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (StorageFileNames::isSetAsideSettings(name)) names.push_back(name);
    }
    return names;
}

StorageLocations relocatedFiles(FileSystemClient& files, const StorageFolders& folders) {
    const std::filesystem::path& earlier = folders.earlierFolders.front();
    const auto inEarlierFolder = [&earlier](const std::string& name) {
        return std::vector<EarlierPlace>{{earlier / name, "data"}};
    };
    EarlierFilesMove move(files, linkTargetsIn({earlier, folders.config, folders.state}));
    const auto settings =
        move.relocated(inEarlierFolder(SettingsStore::fileName), folders.config / SettingsStore::fileName, plainFile);
    std::vector<EarlierPlace> earlierStateFiles = inEarlierFolder(StorageFileNames::stateFile);
    if (folders.earlierConfigDefaults) earlierStateFiles.push_back({*folders.earlierConfigDefaults, "config"});
    const StorageLocations locations{
        .settingsFolder = settings.parent_path(),
        .timerFolder = move.relocated(inEarlierFolder(TimerPersistence::fileName),
                                      folders.state / TimerPersistence::fileName, plainFile)
                           .parent_path(),
        .defaultsFile = move.relocated(earlierStateFiles, folders.state / StorageFileNames::stateFile, stateFile),
        .stateFolder = folders.state,
    };
    move.relocated(inEarlierFolder(StorageFileNames::lockReport), folders.state / StorageFileNames::lockReport,
                   plainFile);
    // The set-aside copies go beside the settings.
    if (locations.settingsFolder == folders.config) {
        for (const std::string& name : setAsideCopiesIn(earlier))
            move.relocated(inEarlierFolder(name), folders.config / name, plainFile);
    }
    // Only an empty folder is removed, and never one that is a folder of now (or holds one) by another path.
    std::vector<FileIdentity> foldersOfNow;
    for (const std::filesystem::path& folder :
         {folders.config, folders.state, folders.config.parent_path(), folders.state.parent_path()}) {
        if (const auto identity = identityOf(folder)) foldersOfNow.push_back(*identity);
    }
    for (const std::filesystem::path& folder : folders.earlierFolders) {
        if (!isOneOf(identityOf(folder), foldersOfNow)) ::rmdir(folder.c_str());
    }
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
    StorageLocations locations{.settingsFolder = folders.config,
                               .timerFolder = folders.state,
                               .defaultsFile = folders.state / StorageFileNames::stateFile,
                               .stateFolder = folders.state};
    // Most starts find nothing of an earlier version: they need no wait.
    if (earlierFilesMayBeThere(folders)) {
        writer.runAndWait(
            [&locations, &folders, files = writer.files()] { locations = relocatedFiles(*files, folders); });
    }
    // The state file and the report have no owner that tidies at its start.
    for (const std::filesystem::path& file :
         {locations.defaultsFile, locations.stateFolder / StorageFileNames::lockReport}) {
        writer.change(file, [files = writer.files(), file] { files->removeTemporaryFiles(file); });
    }
    // The program's own folders are the user's alone: one that is open to others (as earlier versions made
    // them) is closed before anything is written into it.
    writer.post([own = std::array{folders.config, folders.state}] {
        for (const std::filesystem::path& folder : own)
            PrivateFolders::keepPrivate(folder);
    });
    return locations;
}

}  // namespace nimbrel
