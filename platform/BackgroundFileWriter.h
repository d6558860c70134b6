#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/FileSystemClient.h"
#include "platform/SerialThreadExecutor.h"

namespace nimbrel {

// Writes files whole on a thread of its own, so that the caller never waits on the disk: each write goes
// through the file system client's writeAtomically, in the order asked. A write asked while an earlier
// one of the same file still waits takes its place, so the newest bytes are the ones written.
// `waitUntilWritten` blocks until every write asked before it is done; destroying the writer waits so
// too. Use from one thread.
class BackgroundFileWriter {
public:
    // Told on the writer's thread whether the bytes reached the file.
    using Outcome = std::function<void(bool written)>;

    explicit BackgroundFileWriter(std::shared_ptr<FileSystemClient> files);
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    void write(const std::filesystem::path& file, std::string bytes, Outcome outcome);
    void waitUntilWritten();

private:
    struct Pending {
        std::string bytes;
        Outcome outcome;
    };
    void writePending(const std::filesystem::path& file);

    std::shared_ptr<FileSystemClient> files_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::map<std::filesystem::path, Pending> pending_;
    int writing_ = 0;
    // Last, so that its end runs the writes already asked while the members above still live.
    SerialThreadExecutor thread_;
};

}  // namespace nimbrel
