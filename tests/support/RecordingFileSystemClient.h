#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/LocalFileSystemClient.h"

namespace nimbrel::testing_support {

// The local file system for tests: it counts the atomic writes, tells `onWrite` of each one before it
// is made, and fails the operations the test asks to fail (a read as an input error would), leaving the
// files as they were (or alters the bytes a write leaves).
class RecordingFileSystemClient final : public FileSystemClient {
public:
    // Set by the test, read on the thread that writes (and, for reads, on any).
    std::atomic<bool> failRead = false;
    std::atomic<bool> failMove = false;
    std::atomic<bool> failCopy = false;
    std::atomic<bool> failWrite = false;
    std::atomic<bool> failRemove = false;
    // A write that says it was made while the file holds other bytes (a disk that does not keep them).
    std::atomic<bool> alterWrites = false;
    // A file system that tells it has no room left.
    std::atomic<bool> noRoom = false;
    // Counted on the thread that writes.
    std::atomic<int> writes = 0;
    mutable std::atomic<int> roomAsked = 0;
    std::function<void(const std::filesystem::path& file)> onWrite;

    ReadResult read(const std::filesystem::path& file, std::size_t maximumSize = maximumReadSize) const override {
        if (failRead) return {.status = ReadResult::Status::failed, .bytes = {}};
        return local_.read(file, maximumSize);
    }
    bool isSymbolicLink(const std::filesystem::path& file) const override { return local_.isSymbolicLink(file); }
    bool writeAtomically(const std::filesystem::path& file, const std::string& bytes) override {
        ++writes;
        if (onWrite) {
            onWrite(file);
        }
        return !failWrite && local_.writeAtomically(file, alterWrites ? bytes + "\n" : bytes);
    }
    bool move(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return !failMove && local_.move(from, to);
    }
    bool copy(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return !failCopy && local_.copy(from, to);
    }
    bool remove(const std::filesystem::path& file) override { return !failRemove && local_.remove(file); }
    bool hasRoom(const std::filesystem::path& file) const override {
        ++roomAsked;
        return !noRoom && local_.hasRoom(file);
    }
    void removeTemporaryFiles(const std::filesystem::path& file) override { local_.removeTemporaryFiles(file); }

private:
    LocalFileSystemClient local_;
};

}  // namespace nimbrel::testing_support
