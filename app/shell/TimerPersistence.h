#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "core/time/TimerSnapshot.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/FileSystemClient.h"

namespace nimbrel {

// The countdown timer's file, "timer.json" in the application's folder: one TimerSnapshot in its
// compact JSON form. A missing, unreadable or damaged file loads as nothing and stays where it is. Saves
// and clears are made in order on a thread of the persistence's own (a BackgroundFileWriter), so the
// timer never waits on the disk; a load reads the file once they are done. A failed write or removal
// changes nothing; a failed write is logged once, and again only after a write succeeded. Used by the
// timer source on the main thread.
class TimerPersistence {
public:
    static constexpr const char* fileName = "timer.json";

    // Creates the folder if needed and removes the temporary files that a killed save left there.
    TimerPersistence(const std::filesystem::path& directory, std::shared_ptr<FileSystemClient> files);

    const std::filesystem::path& fileURL() const { return fileURL_; }

    std::optional<TimerSnapshot> load();
    // Replaces the file whole.
    void save(const TimerSnapshot& snapshot);
    void clear();
    // Blocks until every save and clear asked so far is done.
    void waitUntilWritten();

private:
    std::shared_ptr<FileSystemClient> files_;
    std::filesystem::path fileURL_;
    // Touched only on the writer's thread.
    bool writeFailureLogged_ = false;
    // Last, so that its end makes the changes already asked while the members above still live.
    BackgroundFileWriter writer_;
};

}  // namespace nimbrel
