#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "tests/support/RecordingFileSystemClient.h"

namespace nimbrel::testing_support {

// Holds each write of the disk it is installed on until the test releases it (or for a minute), and
// tells on which thread the write waits. Ending it releases the writes; a write that comes later, when the
// test did not wait for its writer, passes.
class DiskStall {
public:
    explicit DiskStall(RecordingFileSystemClient& files) {
        files.onWrite = [state = state_](const std::filesystem::path&) {
            std::unique_lock lock(state->mutex);
            state->writerThread = std::this_thread::get_id();
            state->stalled = true;
            state->changed.notify_all();
            state->changed.wait_for(lock, std::chrono::minutes(1), [&] { return state->released; });
            state->stalled = false;
        };
    }
    DiskStall(const DiskStall&) = delete;
    DiskStall& operator=(const DiskStall&) = delete;
    ~DiskStall() { release(); }

    // True once a write is held.
    bool waitUntilStalled() {
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, std::chrono::minutes(1), [this] { return state_->stalled; });
    }
    bool holdsAWriteOnAnotherThreadThan(std::thread::id thread) {
        const std::lock_guard lock(state_->mutex);
        return state_->stalled && state_->writerThread != thread;
    }
    void release() {
        const std::lock_guard lock(state_->mutex);
        state_->released = true;
        state_->changed.notify_all();
    }

private:
    // Shared with the writes, which may come after the test.
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool stalled = false;
        bool released = false;
        std::thread::id writerThread;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace nimbrel::testing_support
