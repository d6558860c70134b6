#pragma once

#include <filesystem>

namespace nimbrel {

// Where the system's Focus store lies: the home folder under which "Library/DoNotDisturb/DB" holds
// "Assertions.json" and "ModeConfigurations.json". The store's files are read through the
// FileSystemClient; this only says where they are.
class FocusStoreClient {
public:
    virtual ~FocusStoreClient() = default;

    virtual std::filesystem::path homeDirectory() const = 0;
    // Returns once the documents the store was asked to write so far are in their files: a reader that
    // must find the store's first content calls it before it reads.
    virtual void waitUntilWritten() = 0;
};

}  // namespace nimbrel
