/*
 * Orders file changes on one worker thread and asks failed ones again. A replaceable change sits
 * in a slot that is posted once, and a newer change of the same file refills that slot while it
 * waits. On the thread, `ended` sorts the results: a failed retried change is kept in `failed_` if
 * its turn is still the file's latest, and a success asks the kept ones again, as does the retry
 * timer. The mutex guards the maps and is released while a change does its disk work.
 */
#include "platform/files/BackgroundFileWriter.h"

#include <utility>

#include "platform/AppLogger.h"
#include "platform/files/PrivateFolders.h"

namespace nimbrel {

namespace {

// A folder that cannot be made leaves the write that needs it to fail.
void makeFolderOf(const std::filesystem::path& file) {
    PrivateFolders::make(file.parent_path());
}

}  // namespace

BackgroundFileWriter::BackgroundFileWriter(std::shared_ptr<FileSystemClient> files,
                                           std::shared_ptr<TimeSource> retryClock)
    : files_(std::move(files)), retryClock_(std::move(retryClock)) {}

void BackgroundFileWriter::write(const std::filesystem::path& file, std::string bytes, Outcome outcome) {
    changeNewest(file, [this, file, bytes = std::move(bytes), outcome = std::move(outcome)] {
        // The empty `Retried` means that a failure of this write is not kept for another try,
        // though its success still sets off the retries of others.
        ended(file, writeNow(file, bytes, outcome), {});
    });
}

void BackgroundFileWriter::writeRetried(const std::filesystem::path& file, std::string bytes, Outcome outcome) {
    // The bytes stay in the function and are copied out at each try, because a failed try must
    // leave them for the next.
    writeRetried(
        file, [bytes = std::move(bytes)]() -> std::optional<std::string> { return bytes; }, std::move(outcome));
}

void BackgroundFileWriter::writeRetried(const std::filesystem::path& file, Content content, Outcome outcome) {
    askRetried(file, [this, file, content = std::move(content), outcome = std::move(outcome)] {
        const std::optional<std::string> bytes = content();
        return !bytes || writeNow(file, *bytes, outcome);
    });
}

void BackgroundFileWriter::removeRetried(const std::filesystem::path& file, Outcome outcome) {
    askRetried(file, [this, file, outcome = std::move(outcome)] {
        // A removal that reports failure still counts as done if a read finds the file missing;
        // otherwise it would be retried with nothing to remove.
        const bool done = files_->remove(file) ||
                          files_->read(file, 0).status == FileSystemClient::ReadResult::Status::missing;
        if (outcome) outcome(done);
        return done;
    });
}

void BackgroundFileWriter::tidy(const std::filesystem::path& file) {
    change(file, [files = files_, file] {
        makeFolderOf(file);
        files->removeTemporaryFiles(file);
    });
}

void BackgroundFileWriter::change(const std::filesystem::path& file, std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    changeLocked(file, std::move(work));
}

void BackgroundFileWriter::changeNewest(const std::filesystem::path& file, std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    // Drops the file's failed change and raises its turn, so that older content is not written
    // over this change by a later retry.
    supersede(file);
    changeNewestLocked(file, std::move(work));
}

void BackgroundFileWriter::changeRetried(const std::filesystem::path& file, std::function<bool()> work) {
    const std::lock_guard lock(mutex_);
    // Posted outside the replaceable slots, so a newer change does not take it out of the queue; a
    // newer turn only keeps it from being asked again once it has failed.
    changeLocked(file, retrying(file, std::move(work), false));
}

void BackgroundFileWriter::retryFailed() {
    const std::lock_guard lock(mutex_);
    askFailedAgain(false);
}

void BackgroundFileWriter::post(std::function<void()> work) {
    thread_.post(std::move(work));
}

void BackgroundFileWriter::runAndWait(std::function<void()> work) {
    thread_.waitUntilRun(thread_.postAt(std::move(work)));
}

void BackgroundFileWriter::waitUntilWritten(const std::filesystem::path& file) {
    // The position is looked up first and the lock released before the wait, since the writer's
    // thread needs that lock to get through its changes.
    thread_.waitUntilRun(lastChangeOf(file));
}

bool BackgroundFileWriter::waitUntilWritten(const std::filesystem::path& file, Deadline deadline) {
    return thread_.waitUntilRun(lastChangeOf(file), deadline);
}

bool BackgroundFileWriter::waitUntilWritten(Deadline deadline) {
    return thread_.waitUntilRun(thread_.lastPosted(), deadline);
}

bool BackgroundFileWriter::waitWhileWriting(Clock::duration stall, Deadline deadline) {
    return thread_.waitUntilRun(thread_.lastPosted(), stall, deadline);
}

BackgroundFileWriter::Outcome BackgroundFileWriter::failureLoggedOnce(std::string message) {
    // Read and written on the writer's thread only.
    auto logged = std::make_shared<bool>(false);
    return [logged, message = std::move(message)](bool done) {
        // Results of failed, failed, made, failed log at the first and the fourth.
        if (!done && !*logged) AppLogger::persistence().error(QString::fromStdString(message));
        *logged = !done;
    };
}

SerialThreadExecutor::Position BackgroundFileWriter::lastChangeOf(const std::filesystem::path& file) {
    const std::lock_guard lock(mutex_);
    const auto entry = lastChange_.find(file);
    return entry == lastChange_.end() ? 0 : entry->second;
}

void BackgroundFileWriter::changeLocked(const std::filesystem::path& file, std::function<void()> work) {
    // What waits before this work is no longer replaced by a change asked after it.
    replaceable_.erase(file);
    lastChange_[file] = thread_.postAt(std::move(work));
}

void BackgroundFileWriter::changeNewestLocked(const std::filesystem::path& file, std::function<void()> work) {
    // Refilling the slot keeps its place: if the waiting change was posted at position 5, the
    // newer one also runs at 5, and `lastChange_` stays right without an update.
    if (const auto waiting = replaceable_.find(file); waiting != replaceable_.end()) {
        *waiting->second = std::move(work);
        return;
    }
    auto slot = std::make_shared<std::function<void()>>(std::move(work));
    replaceable_.emplace(file, slot);
    // Captures the slot and not the work, so that what runs is whatever the slot holds when its
    // turn comes.
    lastChange_[file] = thread_.postAt([this, file, slot] { make(file, slot); });
}

std::uint64_t BackgroundFileWriter::supersede(const std::filesystem::path& file) {
    // The retry timer runs while a failed change waits.
    if (failed_.erase(file) != 0 && failed_.empty()) retryTimer_ = TaskHandle();
    // A file not seen before starts from 0, so its first turn is 1.
    return ++turns_[file];
}

std::function<void()> BackgroundFileWriter::retrying(const std::filesystem::path& file, std::function<bool()> work,
                                                     bool roomFirst) {
    // The turn is taken now, while the change is asked, and not when it runs; that is how `ended`
    // can tell that a newer change came in between.
    return [this, file, turn = supersede(file), work = std::move(work), roomFirst] {
        // Without room nothing is tried: no file is made on a full disk.
        const bool done = (!roomFirst || files_->hasRoom(file)) && work();
        // Hands on the bare work and not this wrapper, so that the next try is wrapped afresh with
        // a new turn.
        ended(file, done, {work, turn});
    };
}

void BackgroundFileWriter::askRetried(const std::filesystem::path& file, std::function<bool()> work) {
    const std::lock_guard lock(mutex_);
    changeNewestLocked(file, retrying(file, std::move(work), false));
}

void BackgroundFileWriter::askFailedAgain(bool roomFirst) {
    std::map<std::filesystem::path, std::function<bool()>> failed;
    // Emptied into a local map first, because `retrying` calls `supersede`, which erases from
    // `failed_` and would disturb a loop over it.
    failed.swap(failed_);
    for (auto& [file, work] : failed)
        changeLocked(file, retrying(file, std::move(work), roomFirst));
    // Nothing waits failed any more; a change that fails again in this round starts a new timer in
    // `ended`.
    retryTimer_ = TaskHandle();
}

Task BackgroundFileWriter::retryAfter(BackgroundFileWriter& writer, TimeSource& clock) {
    co_await clock.sleepFor(retryInterval);
    // Posted, never asked here: a wait that ends at once continues inside the writer's lock.
    writer.post([&writer] {
        const std::lock_guard lock(writer.mutex_);
        // Timer rounds check for room first, unlike the retries after a successful change or
        // through `retryFailed`.
        writer.askFailedAgain(true);
    });
}

void BackgroundFileWriter::make(const std::filesystem::path& file, const Slot& slot) {
    std::function<void()> work;
    {
        const std::lock_guard lock(mutex_);
        // The entry may belong to a later slot. If a replaceable change A is followed by a plain
        // change B and then a replaceable C, the map holds C's slot when A runs, and C must stay
        // replaceable.
        if (const auto waiting = replaceable_.find(file); waiting != replaceable_.end() && waiting->second == slot) {
            replaceable_.erase(waiting);
        }
        // Taken out under the lock, since a newer change refills the slot under it too.
        work = std::move(*slot);
    }
    // Run with the lock released: the work of a write goes on to `ended`, which locks the same
    // mutex.
    work();
}

bool BackgroundFileWriter::writeNow(const std::filesystem::path& file, const std::string& bytes,
                                    const Outcome& outcome) {
    makeFolderOf(file);
    const bool done = files_->writeAtomically(file, bytes);
    if (outcome) outcome(done);
    return done;
}

void BackgroundFileWriter::ended(const std::filesystem::path& file, bool done, Retried retried) {
    {
        const std::lock_guard lock(mutex_);
        if (!done) {
            // Example: a change with turn 3 fails after turn 4 was asked for the same file; it is
            // dropped, as the newer change decides what the file holds.
            if (!retried.work || turns_[file] != retried.turn) return;
            // The retry timer starts with the first change that waits failed.
            if (failed_.empty()) retryTimer_ = spawn(retryAfter(*this, *retryClock_));
            failed_[file] = std::move(retried.work);
            return;
        }
        if (failed_.empty()) return;
    }
    // Called after the block has released the lock, because `retryFailed` takes it again.
    retryFailed();
}

}  // namespace nimbrel
