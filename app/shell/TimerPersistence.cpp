#include "app/shell/TimerPersistence.h"

#include "app/shell/StoragePaths.h"
#include "platform/AppLogger.h"

namespace nimbrel {

TimerPersistence::TimerPersistence(const std::filesystem::path& directory, std::shared_ptr<FileSystemClient> files)
    : files_(std::move(files)), fileURL_(directory / fileName), writer_(files_) {
    StoragePaths::ensureDirectoryExists(directory);
    files_->removeTemporaryFiles(fileURL_);
}

std::optional<TimerSnapshot> TimerPersistence::load() {
    writer_.waitUntilWritten();
    const auto file = files_->read(fileURL_);
    if (file.status != FileSystemClient::ReadResult::Status::read) {
        return std::nullopt;
    }
    return TimerSnapshot::fromJSON(file.bytes);
}

void TimerPersistence::save(const TimerSnapshot& snapshot) {
    const auto json = snapshot.toJSON();
    if (!json) {
        return;
    }
    writer_.write(fileURL_, *json, [this](bool written) {
        if (!written && !writeFailureLogged_) {
            AppLogger::persistence().error("timer file could not be written; left as it was");
        }
        writeFailureLogged_ = !written;
    });
}

void TimerPersistence::clear() {
    writer_.remove(fileURL_);
}

void TimerPersistence::waitUntilWritten() {
    writer_.waitUntilWritten();
}

}  // namespace nimbrel
