#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "core/time/TimerSnapshot.h"
#include "platform/FileSystemClient.h"

namespace nimbrel {

// The countdown timer's file, "timer.json" in the application's folder: one TimerSnapshot in its
// compact JSON form. A missing, unreadable or damaged file loads as nothing and stays where it is; a
// failed write or removal changes nothing. A failed write is logged once, and again only after a write
// succeeded. Used by the timer source on the main thread.
class TimerPersistence {
public:
    static constexpr const char* fileName = "timer.json";

    // Creates the folder if needed and removes the temporary files that a killed save left there.
    TimerPersistence(const std::filesystem::path& directory, std::shared_ptr<FileSystemClient> files);

    const std::filesystem::path& fileURL() const { return fileURL_; }

    std::optional<TimerSnapshot> load() const;
    // Replaces the file whole.
    void save(const TimerSnapshot& snapshot);
    void clear();

private:
    std::shared_ptr<FileSystemClient> files_;
    std::filesystem::path fileURL_;
    bool writeFailureLogged_ = false;
};

}  // namespace nimbrel
