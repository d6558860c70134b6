#include "app/shell/SettingsStore.h"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "app/shell/StoragePaths.h"
#include "core/settings/SettingsLoadError.h"
#include "core/settings/SettingsMigrator.h"
#include "platform/AppLogger.h"

namespace nimbrel {

std::shared_ptr<SettingsStore> SettingsStore::create(const std::filesystem::path& directory, TimeSource& saveClock,
                                                     const WallClock& wallClock,
                                                     std::shared_ptr<FileSystemClient> files) {
    return std::make_shared<SettingsStore>(Passkey(), directory, saveClock, wallClock, std::move(files));
}

SettingsStore::SettingsStore(Passkey, const std::filesystem::path& directory, TimeSource& saveClock,
                             const WallClock& wallClock, std::shared_ptr<FileSystemClient> files)
    : files_(std::move(files)),
      saveClock_(saveClock),
      wallClock_(wallClock),
      directory_(directory),
      fileURL_(directory / fileName),
      writer_(files_) {
    load();
}

void SettingsStore::load() {
    StoragePaths::ensureDirectoryExists(directory_);
    files_->removeTemporaryFiles(fileURL_);
    const auto file = files_->read(fileURL_);
    switch (file.status) {
    case FileSystemClient::ReadResult::Status::missing:
        return;
    case FileSystemClient::ReadResult::Status::failed:
        pendingBackupPrefix_ = corruptBackupPrefix;
        AppLogger::persistence().error("settings file could not be read; left in place, defaults in use");
        return;
    case FileSystemClient::ReadResult::Status::read:
        break;
    }
    try {
        const auto loaded = SettingsMigrator::loadWithStoredVersion(file.bytes);
        schema_.set(loaded.document);
        if (loaded.storedVersion > SettingsSchema::currentVersion) {
            pendingBackupPrefix_ = newerBackupPrefix;
            AppLogger::persistence().notice(
                "settings file written by a newer version; in use, and set aside before a save replaces it");
        }
    } catch (const SettingsLoadError&) {
        recoveredFromCorruption_.set(true);
        switch (setAside(corruptBackupPrefix)) {
        case SetAside::moved:
            AppLogger::persistence().error("settings file unreadable; backed up and reset to defaults");
            break;
        case SetAside::copied:
            AppLogger::persistence().error(
                "settings file unreadable; copied to the backup, left in place and reset to defaults");
            break;
        case SetAside::failed:
            pendingBackupPrefix_ = corruptBackupPrefix;
            AppLogger::persistence().error(
                "settings file unreadable and could not be backed up; left in place, defaults in use");
            break;
        }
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

void SettingsStore::flush() {
    saveTask_.cancel();
    saveTask_ = TaskHandle();
    saveNow();
    writer_.waitUntilWritten();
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
    if (pendingBackupPrefix_) {
        // Defaults never replace a file we could not read, nor a run without edits a newer version's
        // file; the user's own edits do, once its bytes are kept.
        if (!editedThisRun_) {
            return;
        }
        if (setAside(pendingBackupPrefix_) == SetAside::failed) {
            AppLogger::persistence().error("failed to persist settings");
            return;
        }
        pendingBackupPrefix_ = nullptr;
    }
    std::string bytes;
    try {
        bytes = SettingsMigrator::encode(schema_.value());
    } catch (const std::exception&) {
        AppLogger::persistence().error("failed to persist settings");
        return;
    }
    writer_.write(fileURL_, std::move(bytes), [](bool written) {
        if (!written) {
            AppLogger::persistence().error("failed to persist settings");
        }
    });
}

std::filesystem::path SettingsStore::backupPath(const char* prefix) const {
    // Whole seconds since 1970, the fraction cut off.
    const std::int64_t seconds = wallClock_.now().sinceEpoch().wholeSeconds();
    return directory_ / (prefix + std::to_string(seconds) + ".json");
}

SettingsStore::SetAside SettingsStore::setAside(const char* prefix) {
    const auto backup = backupPath(prefix);
    if (files_->move(fileURL_, backup)) {
        return SetAside::moved;
    }
    return files_->copy(fileURL_, backup) ? SetAside::copied : SetAside::failed;
}

}  // namespace nimbrel
