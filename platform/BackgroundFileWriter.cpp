#include "platform/BackgroundFileWriter.h"

#include <utility>

namespace nimbrel {

BackgroundFileWriter::BackgroundFileWriter(std::shared_ptr<FileSystemClient> files) : files_(std::move(files)) {}

void BackgroundFileWriter::write(const std::filesystem::path& file, std::string bytes, Outcome outcome) {
    bool waiting = false;
    {
        const std::lock_guard lock(mutex_);
        const auto [entry, added] = pending_.insert_or_assign(file, Pending{std::move(bytes), std::move(outcome)});
        waiting = !added;
    }
    if (!waiting) {
        thread_.post([this, file] { writePending(file); });
    }
}

void BackgroundFileWriter::waitUntilWritten() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return pending_.empty() && writing_ == 0; });
}

void BackgroundFileWriter::writePending(const std::filesystem::path& file) {
    Pending pending;
    {
        const std::lock_guard lock(mutex_);
        auto entry = pending_.extract(file);
        if (entry.empty()) return;
        pending = std::move(entry.mapped());
        ++writing_;
    }
    const bool written = files_->writeAtomically(file, pending.bytes);
    if (pending.outcome) pending.outcome(written);
    {
        const std::lock_guard lock(mutex_);
        --writing_;
    }
    finished_.notify_all();
}

}  // namespace nimbrel
