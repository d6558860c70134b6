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
    ask(file, Pending{std::move(content), std::move(outcome)});
}

void BackgroundFileWriter::remove(const std::filesystem::path& file, Outcome outcome) {
    ask(file, Pending{std::nullopt, std::move(outcome)});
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

void BackgroundFileWriter::post(std::function<void()> work) {
    thread_.post(std::move(work));
}

void BackgroundFileWriter::runAndWait(std::function<void()> work) {
    thread_.waitUntilRun(thread_.postAt(std::move(work)));
}

void BackgroundFileWriter::waitUntilWritten(const std::filesystem::path& file) {
    SerialThreadExecutor::Position last = 0;
    {
        const std::lock_guard lock(mutex_);
        if (const auto entry = lastChange_.find(file); entry != lastChange_.end()) last = entry->second;
    }
    thread_.waitUntilRun(last);
}

bool BackgroundFileWriter::waitUntilWritten(Deadline deadline) {
    return thread_.waitUntilRun(thread_.lastPosted(), deadline);
}

BackgroundFileWriter::Outcome BackgroundFileWriter::failureLoggedOnce(std::string message) {
    // Read and written on the writer's thread only.
    auto logged = std::make_shared<bool>(false);
    return [logged, message = std::move(message)](bool done) {
        if (!done && !*logged) AppLogger::persistence().error(QString::fromStdString(message));
        *logged = !done;
    };
}

void BackgroundFileWriter::ask(const std::filesystem::path& file, Pending pending) {
    const std::lock_guard lock(mutex_);
    if (const auto waiting = replaceable_.find(file); waiting != replaceable_.end()) {
        *waiting->second = std::move(pending);
        return;
    }
    auto slot = std::make_shared<Pending>(std::move(pending));
    replaceable_.emplace(file, slot);
    lastChange_[file] = thread_.postAt([this, file, slot] { make(file, slot); });
}

void BackgroundFileWriter::make(const std::filesystem::path& file, const std::shared_ptr<Pending>& slot) {
    Pending pending;
    {
        const std::lock_guard lock(mutex_);
        if (const auto waiting = replaceable_.find(file); waiting != replaceable_.end() && waiting->second == slot) {
            replaceable_.erase(waiting);
        }
        pending = std::move(*slot);
    }
    if (!pending.content) {
        const bool done = files_->remove(file);
        if (pending.outcome) pending.outcome(done);
        return;
    }
    const std::optional<std::string> bytes = (*pending.content)();
    if (!bytes) return;
    makeFolderOf(file);
    const bool done = files_->writeAtomically(file, *bytes);
    if (pending.outcome) pending.outcome(done);
}

}  // namespace nimbrel
