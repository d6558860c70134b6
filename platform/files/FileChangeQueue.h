#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

namespace nimbrel {

// Changes of files made in order off the caller's thread, as the program's file writer makes them: the seam
// through which code without the writer's library (the simulated system's stores) hands it their files.
class FileChangeQueue {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    virtual ~FileChangeQueue() = default;

    // Work on the file, in order with its other changes, that no change asked later takes the place of.
    virtual void change(const std::filesystem::path& file, std::function<void()> work) = 0;
    // Work on the file that takes the place of the one asked before it while that one still waits: a change
    // that only the newest of its file's states needs.
    virtual void changeNewest(const std::filesystem::path& file, std::function<void()> work) = 0;
    // Blocks until every change of the file asked before the call is made, or `deadline` came first: false
    // then. Not on the thread that makes the changes.
    virtual bool waitUntilWritten(const std::filesystem::path& file, Deadline deadline) = 0;
};

}  // namespace nimbrel
