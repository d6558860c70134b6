/*
 * Keeps at most one waiting change per path in a map guarded by the mutex, and posts one job to
 * the writer's thread for it. The job takes the change out of the map and does the disk work with
 * the lock released, so new changes can be asked meanwhile.
 */
#include "platform/BackgroundFileWriter.h"

#include <utility>

namespace nimbrel {

BackgroundFileWriter::BackgroundFileWriter(std::shared_ptr<FileSystemClient> files) : files_(std::move(files)) {}

void BackgroundFileWriter::write(const std::filesystem::path& file, std::string bytes, Outcome outcome) {
    change(file, Pending{std::move(bytes), std::move(outcome)});
}

void BackgroundFileWriter::remove(const std::filesystem::path& file) {
    change(file, Pending{std::nullopt, {}});
}

void BackgroundFileWriter::waitUntilWritten() {
    thread_.waitUntilIdle();
}

void BackgroundFileWriter::change(const std::filesystem::path& file, Pending pending) {
    bool waiting = false;
    {
        const std::lock_guard lock(mutex_);
        const auto [entry, added] = pending_.insert_or_assign(file, std::move(pending));
        waiting = !added;
    }
    // A job already posted for this path picks up the replacement: "a" then "b", asked before it
    // runs, give one write of "b", and the outcome given with "a" is not called.
    if (!waiting) {
        thread_.post([this, file] { makePending(file); });
    }
}

void BackgroundFileWriter::makePending(const std::filesystem::path& file) {
    Pending pending;
    {
        const std::lock_guard lock(mutex_);
        auto entry = pending_.extract(file);
        if (entry.empty()) return;
        pending = std::move(entry.mapped());
    }
    const bool done = pending.bytes ? files_->writeAtomically(file, *pending.bytes) : files_->remove(file);
    if (pending.outcome) pending.outcome(done);
}

}  // namespace nimbrel
