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

BackgroundFileWriter::BackgroundFileWriter(std::shared_ptr<FileSystemClient> files) : files_(std::move(files)) {}

void BackgroundFileWriter::write(const std::filesystem::path& file, std::string bytes, Outcome outcome) {
    write(
        file, [bytes = std::move(bytes)]() -> std::optional<std::string> { return bytes; }, std::move(outcome));
}

void BackgroundFileWriter::write(const std::filesystem::path& file, Content content, Outcome outcome) {
    changeNewest(file, [this, file, content = std::move(content), outcome = std::move(outcome)] {
        const std::optional<std::string> bytes = content();
        if (!bytes) return;
        ended(file, writeNow(file, *bytes, outcome));
    });
}

void BackgroundFileWriter::writeRetried(const std::filesystem::path& file, std::string bytes, Outcome outcome) {
    changeNewest(file, retrying(file, [this, file, bytes = std::move(bytes), outcome = std::move(outcome)] {
                     return writeNow(file, bytes, outcome);
                 }));
}

void BackgroundFileWriter::removeRetried(const std::filesystem::path& file, Outcome outcome) {
    changeNewest(file, retrying(file, [this, file, outcome = std::move(outcome)] {
                     const bool done = files_->remove(file) ||
                                       files_->read(file, 0).status == FileSystemClient::ReadResult::Status::missing;
                     if (outcome) outcome(done);
                     return done;
                 }));
}

void BackgroundFileWriter::tidy(const std::filesystem::path& file) {
    change(file, [files = files_, file] {
        makeFolderOf(file);
        files->removeTemporaryFiles(file);
    });
}

void BackgroundFileWriter::change(const std::filesystem::path& file, std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    // What waits before this work is no longer replaced by a change asked after it.
    replaceable_.erase(file);
    lastChange_[file] = thread_.postAt(std::move(work));
}

void BackgroundFileWriter::changeNewest(const std::filesystem::path& file, std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    if (const auto waiting = replaceable_.find(file); waiting != replaceable_.end()) {
        *waiting->second = std::move(work);
        return;
    }
    auto slot = std::make_shared<std::function<void()>>(std::move(work));
    replaceable_.emplace(file, slot);
    lastChange_[file] = thread_.postAt([this, file, slot] { make(file, slot); });
}

void BackgroundFileWriter::changeRetried(const std::filesystem::path& file, std::function<bool()> work) {
    change(file, retrying(file, std::move(work)));
}

void BackgroundFileWriter::retryFailed() {
    std::map<std::filesystem::path, std::function<bool()>> failed;
    {
        const std::lock_guard lock(mutex_);
        failed.swap(failed_);
    }
    for (auto& [file, work] : failed)
        changeRetried(file, std::move(work));
}

void BackgroundFileWriter::post(std::function<void()> work) {
    thread_.post(std::move(work));
}

void BackgroundFileWriter::runAndWait(std::function<void()> work) {
    thread_.waitUntilRun(thread_.postAt(std::move(work)));
}

void BackgroundFileWriter::waitUntilWritten(const std::filesystem::path& file) {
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
        if (!done && !*logged) AppLogger::persistence().error(QString::fromStdString(message));
        *logged = !done;
    };
}

SerialThreadExecutor::Position BackgroundFileWriter::lastChangeOf(const std::filesystem::path& file) {
    const std::lock_guard lock(mutex_);
    const auto entry = lastChange_.find(file);
    return entry == lastChange_.end() ? 0 : entry->second;
}

void BackgroundFileWriter::make(const std::filesystem::path& file, const Slot& slot) {
    std::function<void()> work;
    {
        const std::lock_guard lock(mutex_);
        if (const auto waiting = replaceable_.find(file); waiting != replaceable_.end() && waiting->second == slot) {
            replaceable_.erase(waiting);
        }
        work = std::move(*slot);
    }
    work();
}

bool BackgroundFileWriter::writeNow(const std::filesystem::path& file, const std::string& bytes,
                                    const Outcome& outcome) {
    makeFolderOf(file);
    const bool done = files_->writeAtomically(file, bytes);
    if (outcome) outcome(done);
    return done;
}

std::function<void()> BackgroundFileWriter::retrying(const std::filesystem::path& file, std::function<bool()> work) {
    {
        const std::lock_guard lock(mutex_);
        failed_.erase(file);
    }
    return [this, file, work = std::move(work)] { ended(file, work(), work); };
}

void BackgroundFileWriter::ended(const std::filesystem::path& file, bool done, std::function<bool()> retried) {
    std::map<std::filesystem::path, std::function<bool()>> again;
    {
        const std::lock_guard lock(mutex_);
        if (!done) {
            if (retried) failed_[file] = std::move(retried);
            return;
        }
        failed_.erase(file);
        again.swap(failed_);
    }
    for (auto& [failedFile, work] : again)
        changeRetried(failedFile, std::move(work));
}

}  // namespace nimbrel
