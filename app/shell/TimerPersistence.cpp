#include "app/shell/TimerPersistence.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

namespace nimbrel {

struct TimerPersistence::Unwritten {
    std::mutex mutex;
    // Whether a save or clear is not yet made (it waits for the writer, or failed and waits to be asked
    // again), and the bytes it leaves (nothing: the file removed).
    bool waiting = false;
    std::optional<std::string> bytes;
    // Counts the changes asked, so that one that a newer one replaced ends no hold when it is made.
    std::uint64_t asked = 0;
};

TimerPersistence::TimerPersistence(const std::filesystem::path& directory, std::shared_ptr<BackgroundFileWriter> writer)
    : writer_(std::move(writer)), fileURL_(directory / fileName), unwritten_(std::make_shared<Unwritten>()) {
    writer_->tidy(fileURL_);
}

std::optional<TimerSnapshot> TimerPersistence::load() {
    {
        const std::lock_guard lock(unwritten_->mutex);
        if (unwritten_->waiting) {
            return unwritten_->bytes ? TimerSnapshot::fromJSON(*unwritten_->bytes) : std::nullopt;
        }
    }
    const auto file = writer_->files()->read(fileURL_);
    if (file.status != FileSystemClient::ReadResult::Status::read) {
        return std::nullopt;
    }
    return TimerSnapshot::fromJSON(file.bytes);
}

void TimerPersistence::save(const TimerSnapshot& snapshot) {
    auto json = snapshot.toJSON();
    if (!json) {
        return;
    }
    writer_->writeRetried(fileURL_, *json, [ended = hold(*json), outcome = writeOutcome_](bool done) {
        ended(done);
        outcome(done);
    });
}

void TimerPersistence::clear() {
    writer_->removeRetried(fileURL_, hold(std::nullopt));
}

BackgroundFileWriter::Outcome TimerPersistence::hold(std::optional<std::string> bytes) {
    const std::lock_guard lock(unwritten_->mutex);
    unwritten_->waiting = true;
    unwritten_->bytes = std::move(bytes);
    return [unwritten = unwritten_, order = ++unwritten_->asked](bool done) {
        if (!done) return;
        const std::lock_guard ended(unwritten->mutex);
        if (unwritten->asked == order) unwritten->waiting = false;
    };
}

}  // namespace nimbrel
