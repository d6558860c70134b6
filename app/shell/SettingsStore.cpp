#include "app/shell/SettingsStore.h"

#include <chrono>
#include <exception>
#include <string>

#include "app/shell/AppLogger.h"
#include "app/shell/StoragePaths.h"
#include "core/settings/SettingsLoadError.h"
#include "core/settings/SettingsMigrator.h"

namespace nimbrel {

std::shared_ptr<SettingsStore> SettingsStore::create(const std::filesystem::path& directory, TimeSource& saveClock,
                                                     std::shared_ptr<FileSystemClient> files) {
    return std::make_shared<SettingsStore>(Passkey(), directory, saveClock, std::move(files));
}

SettingsStore::SettingsStore(Passkey, const std::filesystem::path& directory, TimeSource& saveClock,
                             std::shared_ptr<FileSystemClient> files)
    : files_(std::move(files)), saveClock_(saveClock), directory_(directory), fileURL_(directory / fileName) {
    load();
}

void SettingsStore::load() {
    StoragePaths::ensureDirectoryExists(directory_);
    const auto file = files_->read(fileURL_);
    switch (file.status) {
        case FileSystemClient::ReadResult::Status::missing:
            return;
        case FileSystemClient::ReadResult::Status::failed:
            fileAwaitsBackup_ = true;
            AppLogger::persistence().error("settings file could not be read; left in place, defaults in use");
            return;
        case FileSystemClient::ReadResult::Status::read:
            break;
    }
    try {
        schema_.set(SettingsMigrator::load(file.bytes));
    } catch (const SettingsLoadError&) {
        fileAwaitsBackup_ = !setAside();
        recoveredFromCorruption_.set(true);
        AppLogger::persistence().error("settings file unreadable; backed up and reset to defaults");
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
}

void SettingsStore::scheduleSave() { saveTask_ = spawn(debouncedSave(weak_from_this(), saveClock_)); }

Task SettingsStore::debouncedSave(std::weak_ptr<SettingsStore> owner, TimeSource& clock) {
    co_await clock.sleepFor(saveDelay);
    if (const auto store = owner.lock()) {
        store->saveNow();
    }
}

void SettingsStore::saveNow() {
    affinity_.check();
    if (fileAwaitsBackup_) {
        // Defaults never replace a file we could not read; the user's own edits do, once its bytes are
        // kept.
        if (!editedThisRun_) {
            return;
        }
        if (!setAside()) {
            AppLogger::persistence().error("failed to persist settings");
            return;
        }
        fileAwaitsBackup_ = false;
    }
    std::string bytes;
    try {
        bytes = SettingsMigrator::encode(schema_.value());
    } catch (const std::exception&) {
        AppLogger::persistence().error("failed to persist settings");
        return;
    }
    if (!files_->writeAtomically(fileURL_, bytes)) {
        AppLogger::persistence().error("failed to persist settings");
    }
}

std::filesystem::path SettingsStore::backupPath() const {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return directory_ / ("settings.corrupt-" + std::to_string(seconds) + ".json");
}

bool SettingsStore::setAside() {
    const auto backup = backupPath();
    return files_->move(fileURL_, backup) || files_->copy(fileURL_, backup);
}

}  // namespace nimbrel
