#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/FileSystemClient.h"
#include "platform/SerialThreadExecutor.h"

namespace nimbrel {

// Writes and removes files on a thread of its own, so that the caller never waits on the disk: a write
// goes through the file system client's writeAtomically, a removal through its remove, in the order
// asked. A change asked while an earlier one of the same file still waits takes its place, so the
// file ends as the newest change leaves it. `waitUntilWritten` blocks until every change asked before
// it is done; destroying the writer waits so too. Use from one thread.
class BackgroundFileWriter {
public:
    // Told on the writer's thread whether the change was made.
    using Outcome = std::function<void(bool done)>;

    explicit BackgroundFileWriter(std::shared_ptr<FileSystemClient> files);
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    void write(const std::filesystem::path& file, std::string bytes, Outcome outcome);
    // Removing a file that is not there changes nothing.
    void remove(const std::filesystem::path& file);
    void waitUntilWritten();

private:
    struct Pending {
        // Nothing: the file is removed.
        std::optional<std::string> bytes;
        Outcome outcome;
    };
    void change(const std::filesystem::path& file, Pending pending);
    void makePending(const std::filesystem::path& file);

    std::shared_ptr<FileSystemClient> files_;
    std::mutex mutex_;
    std::map<std::filesystem::path, Pending> pending_;
    // Last, so that its end runs the changes already asked while the members above still live.
    SerialThreadExecutor thread_;
};

}  // namespace nimbrel
