#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/time/TimerSnapshot.h"
#include "platform/files/BackgroundFileWriter.h"

namespace nimbrel {

// The countdown timer's file, "timer.json" in the application's folder: one TimerSnapshot in its
// compact JSON form. A missing, unreadable or damaged file loads as nothing and stays where it is. Saves
// and clears are made in order on the program's file writer, so the timer never waits on the disk; a
// load never waits either: while the last save or clear has not yet been made it gives what that leaves,
// else it reads the file. A save or clear that fails (a full disk) leaves the file as it was and is tried
// again, unless a newer one took its place: on the writer's retry timer (every 2 s once the disk has room),
// at once when the writer made a change of another file (the disk took a write again), and at the
// program's end; a failed write is logged once, and again only after a write succeeded. Used by the timer
// source on the main thread.
class TimerPersistence {
public:
    static constexpr const char* fileName = "timer.json";

    // Has the folder made when missing and the temporary files that a killed save left removed.
    TimerPersistence(const std::filesystem::path& directory, std::shared_ptr<BackgroundFileWriter> writer);

    const std::filesystem::path& fileURL() const { return fileURL_; }

    std::optional<TimerSnapshot> load();
    // Replaces the file whole.
    void save(const TimerSnapshot& snapshot);
    void clear();

private:
    // The save or clear asked last, until the writer has made it; shared with the writer's thread.
    struct Unwritten;

    // Holds the bytes the file is to hold (nothing: removed) until the change asked with them is made;
    // the outcome that ends the hold.
    BackgroundFileWriter::Outcome hold(std::optional<std::string> bytes);

    std::shared_ptr<BackgroundFileWriter> writer_;
    std::filesystem::path fileURL_;
    std::shared_ptr<Unwritten> unwritten_;
    BackgroundFileWriter::Outcome writeOutcome_ =
        BackgroundFileWriter::failureLoggedOnce("timer file could not be written; left as it was");
};

}  // namespace nimbrel
