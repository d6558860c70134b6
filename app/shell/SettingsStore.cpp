#include "app/shell/SettingsStore.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "core/settings/SettingsLoadError.h"
#include "core/settings/SettingsMigrator.h"
#include "platform/AppLogger.h"

namespace nimbrel {

// The bytes of the settings file that must be kept under a backup name before a save replaces them: a
// file that could not be read or set aside at load, or that a newer version wrote. Read and written on
// the writer's thread once the load is over.
struct SettingsStore::Backup {
    enum class Kept { moved, copied, failed };

    std::shared_ptr<FileSystemClient> files;
    std::filesystem::path file;
    // The backup name's prefix while the bytes are still to be kept; nothing once they are.
    const char* prefix = nullptr;

    // Keeps the file's bytes under the prefix, the wall-clock time in whole seconds and ".json", beside
    // it: moved, or copied when it cannot be moved.
    Kept keep(std::int64_t seconds) const {
        const auto backup = file.parent_path() / (prefix + std::to_string(seconds) + ".json");
        if (files->move(file, backup)) return Kept::moved;
        return files->copy(file, backup) ? Kept::copied : Kept::failed;
    }
};

std::shared_ptr<SettingsStore> SettingsStore::create(const std::filesystem::path& directory, TimeSource& saveClock,
                                                     const WallClock& wallClock,
                                                     std::shared_ptr<BackgroundFileWriter> writer) {
    return std::make_shared<SettingsStore>(Passkey(), directory, saveClock, wallClock, std::move(writer));
}

SettingsStore::SettingsStore(Passkey, const std::filesystem::path& directory, TimeSource& saveClock,
                             const WallClock& wallClock, std::shared_ptr<BackgroundFileWriter> writer)
    : writer_(std::move(writer)),
      saveClock_(saveClock),
      wallClock_(wallClock),
      directory_(directory),
      fileURL_(directory / fileName),
      backup_(std::make_shared<Backup>(Backup{.files = writer_->files(), .file = fileURL_})) {
    load();
}

void SettingsStore::load() {
    writer_->tidy(fileURL_);
    // The document decides the rest of the start: the one read made on the main thread.
    const auto file = writer_->files()->read(fileURL_);
    switch (file.status) {
    case FileSystemClient::ReadResult::Status::missing:
        return;
    case FileSystemClient::ReadResult::Status::failed:
        backup_->prefix = corruptBackupPrefix;
        AppLogger::persistence().error("settings file could not be read; left in place, defaults in use");
        return;
    case FileSystemClient::ReadResult::Status::read:
        break;
    }
    try {
        const auto loaded = SettingsMigrator::loadWithStoredVersion(file.bytes);
        schema_.set(loaded.document);
        if (loaded.storedVersion > SettingsSchema::currentVersion) {
            backup_->prefix = newerBackupPrefix;
            AppLogger::persistence().notice(
                "settings file written by a newer version; in use, and set aside before a save replaces it");
        }
    } catch (const SettingsLoadError&) {
        recoveredFromCorruption_.set(true);
        backup_->prefix = corruptBackupPrefix;
        writer_->change(fileURL_, [backup = backup_, seconds = wallSeconds()] {
            switch (backup->keep(seconds)) {
            case Backup::Kept::moved:
                backup->prefix = nullptr;
                AppLogger::persistence().error("settings file unreadable; backed up and reset to defaults");
                break;
            case Backup::Kept::copied:
                backup->prefix = nullptr;
                AppLogger::persistence().error(
                    "settings file unreadable; copied to the backup, left in place and reset to defaults");
                break;
            case Backup::Kept::failed:
                AppLogger::persistence().error(
                    "settings file unreadable and could not be backed up; left in place, defaults in use");
                break;
            }
        });
    }
}

void SettingsStore::update(const Change& change) {
    affinity_.check();
    const SettingsSchema& current = schema_.value();
    SettingsSchema edited = current;
    change(edited);
    edited = SettingsMigrator::normalize(SettingsMigrator::reconcile(current, std::move(edited)));
    if (edited == current) {
        return;
    }
    schema_.set(edited);
    editedThisRun_ = true;
    if (const auto callback = onChange_) {
        callback(edited);
    }
    scheduleSave();
}

void SettingsStore::save() {
    saveTask_.cancel();
    saveTask_ = TaskHandle();
    saveNow();
}

void SettingsStore::scheduleSave() {
    saveTask_ = spawn(debouncedSave(lifetime_.weak(), saveClock_));
}

Task SettingsStore::debouncedSave(WeakReference<SettingsStore> owner, TimeSource& clock) {
    co_await clock.sleepFor(saveDelay);
    if (const auto store = owner.get()) {
        store->saveNow();
    }
}

void SettingsStore::saveNow() {
    affinity_.check();
    std::string bytes;
    try {
        bytes = SettingsMigrator::encode(schema_.value());
    } catch (const std::exception&) {
        AppLogger::persistence().error("failed to persist settings");
        return;
    }
    // Defaults never replace a file we could not read, nor a run without edits a newer version's file;
    // the user's own edits do, once its bytes are kept.
    writer_->writeRetried(
        fileURL_,
        [bytes = std::move(bytes), backup = backup_, edited = editedThisRun_,
         seconds = wallSeconds()]() -> std::optional<std::string> {
            if (backup->prefix) {
                if (!edited) return std::nullopt;
                if (backup->keep(seconds) == Backup::Kept::failed) {
                    AppLogger::persistence().error("failed to persist settings");
                    return std::nullopt;
                }
                backup->prefix = nullptr;
            }
            return bytes;
        },
        writeOutcome_);
}

std::int64_t SettingsStore::wallSeconds() const {
    // Whole seconds since 1970, the fraction cut off.
    return wallClock_.now().sinceEpoch().wholeSeconds();
}

}  // namespace nimbrel
