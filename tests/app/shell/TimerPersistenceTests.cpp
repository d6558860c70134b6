#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/shell/TimerPersistence.h"
#include "core/time/ManualTimeSource.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/DiskStall.h"
#include "tests/support/FileWriterHold.h"
#include "tests/support/HostileStandIns.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingFileSystemClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::fileContent;
using testing_support::writeFile;

// A paused timer of a minute with `remaining` seconds left.
TimerSnapshot pausedWith(int remaining) {
    TimerSnapshot snapshot;
    snapshot.phase = TimerSnapshot::Phase::paused;
    snapshot.total = Duration::seconds(60);
    snapshot.remainingWhenPaused = Duration::seconds(remaining);
    return snapshot;
}

// The order of the members matters: the writer is built from the file client and the clock, and
// the persistence from the folder and the writer. Destruction runs the other way, so the scratch
// folder outlives everything that holds a path in it.
class TimerPersistenceTest : public ::testing::Test {
protected:
    testing_support::ScratchFolder folder;
    std::shared_ptr<ManualTimeSource> clock = std::make_shared<ManualTimeSource>();
    std::shared_ptr<testing_support::RecordingFileSystemClient> files =
        std::make_shared<testing_support::RecordingFileSystemClient>();
    std::shared_ptr<BackgroundFileWriter> writer = std::make_shared<BackgroundFileWriter>(files, clock);
    TimerPersistence persistence{folder / "Nimbrel", writer};
};

TEST_F(TimerPersistenceTest, TheFileLiesInTheFolderItCreates) {
    EXPECT_EQ(persistence.fileURL(), folder / "Nimbrel" / "timer.json");
    EXPECT_FALSE(persistence.load()) << "no file yet";
    // The folder is made on the writer's thread, so checking for it without this wait would be a
    // race.
    writer->waitUntilWritten(persistence.fileURL());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Nimbrel")) << "made on the file writer";
}

TEST_F(TimerPersistenceTest, ASavedSnapshotLoadsBackAndClearRemovesIt) {
    TimerSnapshot running;
    running.phase = TimerSnapshot::Phase::running;
    running.total = Duration::seconds(300);
    // The odd parts show up any loss of precision: 5 ns beyond 1234 s here, and 250 ms beyond
    // 787,000,000 s in the wall deadline, would vanish if either were stored in whole seconds.
    running.monotonicDeadline = MonotonicInstant::fromOrigin(Duration::seconds(1234) + Duration::nanoseconds(5));
    running.wallDeadline = WallInstant::referenceDate() + Duration::milliseconds(787'000'000'250);
    persistence.save(running);
    EXPECT_EQ(persistence.load(), running) << "a load reads what was saved before it";
    writer->waitUntilWritten(persistence.fileURL());
    EXPECT_EQ(fileContent(persistence.fileURL()), *running.toJSON());

    const TimerSnapshot paused = pausedWith(12);
    persistence.save(paused);
    EXPECT_EQ(persistence.load(), paused);
    writer->waitUntilWritten(persistence.fileURL());
    EXPECT_EQ(folder.entries(), std::set<std::string>{"Nimbrel"});
    // The count takes in hidden names too, so a leftover such as .timer.json.AbC123 would make it
    // 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "Nimbrel"), {}), 1) << "no temporary files";

    persistence.clear();
    // Asked before the wait, so the removal may not have reached the disk yet; the load after the
    // wait covers the other case.
    EXPECT_FALSE(persistence.load());
    writer->waitUntilWritten(persistence.fileURL());
    EXPECT_FALSE(std::filesystem::exists(persistence.fileURL()));
    EXPECT_FALSE(persistence.load()) << "read from the file once the clear is made";
    persistence.clear();  // nothing to remove: nothing happens
}

TEST_F(TimerPersistenceTest, AStalledDiskHoldsUpNoSaveOrClearAndTheyEndInTheOrderAsked) {
    testing_support::DiskStall stall(*files);
    const TimerSnapshot paused = pausedWith(12);
    persistence.save(paused);
    // The first save has to be under way before the next change is asked. Otherwise it might still
    // be queued, and the later changes would replace it instead of waiting behind it.
    ASSERT_TRUE(stall.waitUntilStalled());

    // While the disk holds the first save, the next changes are taken without waiting.
    persistence.save(TimerSnapshot::idle());
    EXPECT_EQ(persistence.load(), TimerSnapshot::idle()) << "a load gives the save that waits, at once";
    persistence.clear();
    EXPECT_FALSE(persistence.load()) << "a load gives the clear that waits, at once";
    EXPECT_TRUE(stall.holdsAWriteOnAnotherThreadThan(std::this_thread::get_id()));
    stall.release();
    writer->waitUntilWritten(persistence.fileURL());
    EXPECT_FALSE(persistence.load()) << "the clear came last";
    // The paused save was already being written and counts as 1. The idle save was replaced by the
    // clear before its turn, and a clear removes the file instead of writing it.
    EXPECT_EQ(files->writes, 1) << "the save that waited gave way to the clear";

    persistence.save(paused);
    persistence.clear();
    persistence.save(paused);
    EXPECT_EQ(persistence.load(), paused) << "the save came last";
    writer->waitUntilWritten(persistence.fileURL());  // the stall ends with this test: no write may reach it later
}

TEST_F(TimerPersistenceTest, ADamagedFileLoadsAsNothingAndStaysInPlace) {
    // Lets the work of the fixture's start finish first, so that the folder exists and nothing on
    // the writer's thread overlaps with the files placed below.
    writer->waitUntilWritten(persistence.fileURL());
    // Among these are cut-off JSON, valid JSON that is not an object, an object with an unknown
    // phase, and bytes that are not UTF-8.
    for (const std::string damaged : {"", "{", "[]", R"({"phase":"sprinting","total":[0,1]})", "\xff\xfe"}) {
        writeFile(persistence.fileURL(), damaged);
        EXPECT_FALSE(persistence.load()) << damaged;
        // A load must neither delete nor rewrite what it cannot read.
        EXPECT_EQ(fileContent(persistence.fileURL()), damaged);
    }
}

TEST_F(TimerPersistenceTest, WhatIsNotARegularFileOfBoundedSizeLoadsAsNothingAtOnceAndStays) {
    writer->waitUntilWritten(persistence.fileURL());
    for (const auto& standIn : testing_support::hostileStandIns()) {
        standIn.place(persistence.fileURL());
        EXPECT_FALSE(persistence.load()) << standIn.name;
        EXPECT_TRUE(standIn.isInPlace(persistence.fileURL())) << standIn.name;
        std::filesystem::remove(persistence.fileURL());
    }
}

TEST_F(TimerPersistenceTest, TemporaryFilesOfAKilledSaveAreRemovedAtStartOnTheFileWriter) {
    writer->waitUntilWritten(persistence.fileURL());  // the fixture's own start has tidied the folder
    std::filesystem::create_directories(folder / "Nimbrel");
    writeFile(folder / "Nimbrel" / ".timer.json.AbC123", "half");
    // Has the same shape as the leftover above but belongs to another file, so the tidying must
    // match on the timer file's own name: .timer.json.AbC123 goes and this one stays.
    writeFile(folder / "Nimbrel" / ".settings.json.AbC123", "another file's");
    // With the writer held, the tidying that the new persistence asks for cannot run yet, so the
    // check that the leftover still exists does not depend on timing.
    testing_support::FileWriterHold hold(*writer);
    const TimerPersistence restarted{folder / "Nimbrel", writer};
    EXPECT_TRUE(std::filesystem::exists(folder / "Nimbrel" / ".timer.json.AbC123")) << "not removed on the main thread";
    hold.release();
    writer->waitUntilWritten(restarted.fileURL());
    EXPECT_EQ(testing_support::ScratchFolder::entriesOf(folder / "Nimbrel"),
              std::set<std::string>{".settings.json.AbC123"});
}

// A save or clear that the disk refuses (full, or failing) leaves the file as it was while a load gives
// it; the last one asked is made soon after the disk takes writes again, by itself or as soon as another
// file is written, or at the program's end (`retryFailed`), and one asked while an earlier one waits for
// that takes its place. The failure is logged once however often it is tried.
TEST(TimerFileOnARefusingDisk, TheLastSaveOrClearIsMadeOnceTheDiskTakesWritesOrAtTheEnd) {
    // What happens once the disk takes writes again: only the clock moves on, another file is
    // written, or retryFailed is called.
    enum class Then { nothingElse, anotherWrite, theEnd };
    struct Case {
        const char* name;
        // The changes asked while the disk refuses, in order: a save, or nothing for a clear.
        std::vector<std::optional<TimerSnapshot>> asked;
        Then then;
    };
    // Where two changes are asked, the last decides the outcome. After a save of 12 seconds and
    // then a clear, a load gives nothing while the disk refuses, and the file is gone once it
    // recovers.
    const Case cases[] = {
        {"a save, with nothing else written", {pausedWith(12)}, Then::nothingElse},
        {"a save, at the end", {pausedWith(12)}, Then::theEnd},
        {"a save, once another file is written", {pausedWith(12)}, Then::anotherWrite},
        {"a clear, with nothing else written", {std::nullopt}, Then::nothingElse},
        {"a clear, at the end", {std::nullopt}, Then::theEnd},
        {"a clear, once another file is written", {std::nullopt}, Then::anotherWrite},
        {"a save, then a clear", {pausedWith(12), std::nullopt}, Then::theEnd},
        {"a clear, then a save", {std::nullopt, pausedWith(40)}, Then::anotherWrite},
        {"a save, then a clear, with nothing else written", {pausedWith(12), std::nullopt}, Then::nothingElse},
    };
    for (const Case& test : cases) {
        // Everything is built anew for each case, so that no waiting change or log line carries
        // over into the next.
        const testing_support::ScratchFolder folder;
        const auto clock = std::make_shared<ManualTimeSource>();
        const auto files = std::make_shared<testing_support::RecordingFileSystemClient>();
        const auto writer = std::make_shared<BackgroundFileWriter>(files, clock);
        TimerPersistence persistence{folder / "Nimbrel", writer};
        const auto& file = persistence.fileURL();
        const auto other = folder / "other";
        // Written while the disk still works, this is the content that refused changes must leave
        // alone, and it gives a clear something to remove.
        persistence.save(TimerSnapshot::idle());
        writer->waitUntilWritten(file);
        testing_support::LogCapture log;

        files->failWrite = true;
        // A save is refused through the write and a clear through the removal, so both have to
        // fail.
        files->failRemove = true;
        for (const auto& change : test.asked) {
            change ? persistence.save(*change) : persistence.clear();
            // Waiting after each change lets its refusal happen first. The next change then meets
            // one that has already failed, not one that is merely queued.
            writer->waitUntilWritten(file);
        }
        // Another file's write and retryFailed both come while the disk still refuses. Neither may
        // alter the timer file, and the further attempts must not add to the log count checked at
        // the end.
        writer->write(other, "while the disk refuses");
        writer->waitUntilWritten(other);
        writer->retryFailed();
        writer->waitUntilWritten(file);
        EXPECT_EQ(fileContent(file), *TimerSnapshot::idle().toJSON()) << test.name << ": left as it was";
        EXPECT_EQ(persistence.load(), test.asked.back()) << test.name << ": a load gives what waits";

        files->failWrite = false;
        files->failRemove = false;
        const auto& last = test.asked.back();
        // Looks at the disk itself, because a load already gives the waiting change and would hide
        // that it had not been made.
        const auto made = [&] { return last ? fileContent(file) == *last->toJSON() : !std::filesystem::exists(file); };
        switch (test.then) {
        case Then::nothingElse:
            // The writer was given the manual clock, so its time moves only when this step
            // advances it. Going a second at a time until the change is made spares the test from
            // knowing the delay before a retry.
            EXPECT_TRUE(testing_support::waitUntil(made, [&] {
                clock->advance(Duration::seconds(1));
                return false;
            })) << test.name;
            break;
        case Then::anotherWrite:
            writer->write(other, "taken");
            writer->waitUntilWritten(other);
            break;
        case Then::theEnd:
            writer->retryFailed();
            break;
        }
        // The trigger may return before the writer's thread has dealt with the timer file, so the
        // checks wait for it.
        writer->waitUntilWritten(file);
        EXPECT_TRUE(made()) << test.name;
        EXPECT_EQ(persistence.load(), last) << test.name;
        // This message is expected for a refused save only: a save followed by a clear gives 1
        // line, a clear alone gives 0.
        const bool saved = std::ranges::any_of(test.asked, [](const auto& change) { return change.has_value(); });
        EXPECT_EQ(std::ranges::count(log.lines(), std::string("timer file could not be written; left as it was"),
                                     &testing_support::LogLine::message),
                  saved ? 1 : 0)
            << test.name;
    }
}

TEST_F(TimerPersistenceTest, ASnapshotTheFileCouldNotCarryBackIsNotWritten) {
    persistence.save(TimerSnapshot::idle());
    TimerSnapshot broken;
    broken.phase = TimerSnapshot::Phase::running;
    broken.total = Duration::seconds(5);
    // 2^63 s after the date the file counts from.
    broken.wallDeadline = WallInstant::referenceDate() + Duration::seconds(std::numeric_limits<std::int64_t>::max()) +
                          Duration::seconds(1);
    // The deadline is one second past the largest std::int64_t, 2^63 - 1. The save has to be
    // dropped as a whole, so that the load still gives the idle snapshot, whether that one is
    // waiting or already on disk.
    persistence.save(broken);
    EXPECT_EQ(persistence.load(), TimerSnapshot::idle());
}

// What a stored file may be linked to that a write must never replace.
struct SpecialTarget {
    const char* name;
    // Makes the target at the path; false when this process cannot.
    bool (*make)(const std::filesystem::path& path);
    // The kind the target must still have after the saves; it would read as a regular file if a
    // write had replaced it.
    std::filesystem::file_type type;
};

// Binding a local socket creates its file at the path, and closing the descriptor does not remove
// it, so the target stays behind with nobody listening.
bool makeSocket(const std::filesystem::path& path) {
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and the copy leaves its last byte alone, so the path is terminated
    // even when strncpy fills all it may.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool bound = ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(listener);
    return bound;
}

TEST(TimerFileLinkTest, ALinkToAPipeADeviceOrASocketKeepsItsTargetAndTheRefusalIsLoggedOnce) {
    const std::array<SpecialTarget, 3> targets{{
        {"a named pipe", [](const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; },
         std::filesystem::file_type::fifo},
        // The null device's own numbers, in the scratch folder.
        {"a device node",
         [](const std::filesystem::path& path) { return ::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0; },
         std::filesystem::file_type::character},
        {"a socket", makeSocket, std::filesystem::file_type::socket},
    }};
    for (const auto& [name, make, type] : targets) {
        testing_support::ScratchFolder folder;
        auto target = folder / "target";
        // This fallback fits only the device case, whose expected type is also a character device.
        // If the pipe or the socket could not be made, the type check below would fail.
        if (!make(target)) {
            // Without the right to make a device node, the system's own null device stands in: it must stay.
            target = "/dev/null";
        }
        const auto writer = testing_support::localFileWriter();
        TimerPersistence persistence{folder / "Nimbrel", writer};
        // The link needs its parent folder, which the writer's thread makes; create_symlink would
        // throw without it.
        writer->waitUntilWritten(persistence.fileURL());
        std::filesystem::create_symlink(target, persistence.fileURL());
        testing_support::LogCapture log;
        persistence.save(TimerSnapshot::idle());
        writer->waitUntilWritten(persistence.fileURL());
        // The wait before this makes it a second, separate attempt, so the count of 1 below shows
        // that a repeated refusal is not logged again.
        persistence.save(TimerSnapshot::idle());
        writer->waitUntilWritten(persistence.fileURL());

        // status follows links and so tells about the target, while read_symlink below checks that
        // the link itself was not replaced by a regular file.
        EXPECT_EQ(std::filesystem::status(target).type(), type) << name;
        EXPECT_EQ(std::filesystem::read_symlink(persistence.fileURL()), target) << name;
        // A temporary file left by the refused saves would show up here as a second entry.
        EXPECT_EQ(testing_support::ScratchFolder::entriesOf(folder / "Nimbrel"), std::set<std::string>{"timer.json"})
            << name;
        EXPECT_EQ(std::ranges::count(log.lines(), std::string("timer file could not be written; left as it was"),
                                     &testing_support::LogLine::message),
                  1)
            << name;
    }
}

}  // namespace
}  // namespace nimbrel
