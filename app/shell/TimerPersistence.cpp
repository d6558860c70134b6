#include "app/shell/TimerPersistence.h"

namespace nimbrel {

TimerPersistence::TimerPersistence(const std::filesystem::path& directory, std::shared_ptr<BackgroundFileWriter> writer)
    : writer_(std::move(writer)), fileURL_(directory / fileName) {
    writer_->tidy(fileURL_);
}

std::optional<TimerSnapshot> TimerPersistence::load() {
    writer_->waitUntilWritten(fileURL_);
    const auto file = writer_->files()->read(fileURL_);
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
    writer_->write(fileURL_, *json, writeOutcome_);
}

void TimerPersistence::clear() {
    writer_->remove(fileURL_);
}

}  // namespace nimbrel
