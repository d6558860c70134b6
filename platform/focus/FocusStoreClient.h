#pragma once

#include <chrono>
#include <filesystem>

namespace nimbrel {

// Where a Focus store's files lie: the folder that holds the store's folder (watched for the store to come
// and go), the store's folder, and its two documents.
struct FocusStoreLocation {
    std::filesystem::path parent;
    std::filesystem::path folder;
    // Which mode is on.
    std::filesystem::path assertions;
    // The user's modes, with their names and symbols.
    std::filesystem::path configurations;

    bool operator==(const FocusStoreLocation&) const = default;
};

// A Focus store of files. The store's files are read through the FileSystemClient; this only says where
// they are.
class FocusStoreClient {
public:
    virtual ~FocusStoreClient() = default;

    using Deadline = std::chrono::steady_clock::time_point;

    virtual FocusStoreLocation location() const = 0;
    // Returns once the documents the store was asked to write so far are in their files, or at
    // `deadline` (false then): a reader that must find the store's first content calls it before it reads.
    virtual bool waitUntilWritten(Deadline deadline) = 0;
};

}  // namespace nimbrel
