#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/files/BackgroundFileWriter.h"

namespace nimbrel::testing_support {

// Holds the file writer's thread with work of its own until released (or for a minute), so that a
// test sees what the caller did by itself before the writer's turn came.
class FileWriterHold {
public:
    explicit FileWriterHold(BackgroundFileWriter& writer) {
        writer.post([state = state_] {
            std::unique_lock lock(state->mutex);
            state->changed.wait_for(lock, std::chrono::minutes(1), [&] { return state->released; });
        });
    }
    FileWriterHold(const FileWriterHold&) = delete;
    FileWriterHold& operator=(const FileWriterHold&) = delete;
    ~FileWriterHold() { release(); }

    void release() {
        const std::lock_guard lock(state_->mutex);
        state_->released = true;
        state_->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace nimbrel::testing_support
