#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "tests/support/RecordingFileSystemClient.h"

namespace nimbrel::testing_support {

// Holds each write of the disk it is installed on until the test releases it (or for a minute), and
// tells on which thread the write waits.
class DiskStall {
public:
    explicit DiskStall(RecordingFileSystemClient& files) {
        files.onWrite = [this](const std::filesystem::path&) {
            std::unique_lock lock(mutex_);
            writerThread_ = std::this_thread::get_id();
            stalled_ = true;
            changed_.notify_all();
            changed_.wait_for(lock, std::chrono::minutes(1), [this] { return released_; });
            stalled_ = false;
        };
    }
    // True once a write is held.
    bool waitUntilStalled() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::minutes(1), [this] { return stalled_; });
    }
    bool holdsAWriteOnAnotherThreadThan(std::thread::id thread) {
        const std::lock_guard lock(mutex_);
        return stalled_ && writerThread_ != thread;
    }
    void release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stalled_ = false;
    bool released_ = false;
    std::thread::id writerThread_;
};

}  // namespace nimbrel::testing_support
