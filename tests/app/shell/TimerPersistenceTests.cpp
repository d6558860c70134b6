#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "app/shell/TimerPersistence.h"
#include "platform/LocalFileSystemClient.h"
#include "tests/support/HostileStandIns.h"
#include "tests/support/RecordingFileSystemClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::fileContent;
using testing_support::writeFile;

class TimerPersistenceTest : public ::testing::Test {
protected:
    testing_support::ScratchFolder folder;
    std::shared_ptr<testing_support::RecordingFileSystemClient> files =
        std::make_shared<testing_support::RecordingFileSystemClient>();
    TimerPersistence persistence{folder / "Nimbrel", files};
};

TEST_F(TimerPersistenceTest, TheFileLiesInTheFolderItCreates) {
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Nimbrel"));
    EXPECT_EQ(persistence.fileURL(), folder / "Nimbrel" / "timer.json");
    EXPECT_FALSE(persistence.load()) << "no file yet";
}

TEST_F(TimerPersistenceTest, ASavedSnapshotLoadsBackAndClearRemovesIt) {
    TimerSnapshot running;
    running.phase = TimerSnapshot::Phase::running;
    running.total = Duration::seconds(300);
    running.monotonicDeadline = MonotonicInstant::fromOrigin(Duration::seconds(1234) + Duration::nanoseconds(5));
    running.wallDeadline = WallInstant::referenceDate() + Duration::milliseconds(787'000'000'250);
    persistence.save(running);
    EXPECT_EQ(fileContent(persistence.fileURL()), *running.toJSON());
    EXPECT_EQ(persistence.load(), running);

    TimerSnapshot paused;
    paused.phase = TimerSnapshot::Phase::paused;
    paused.total = Duration::seconds(60);
    paused.remainingWhenPaused = Duration::seconds(12);
    persistence.save(paused);
    EXPECT_EQ(persistence.load(), paused);
    EXPECT_EQ(folder.entries(), std::set<std::string>{"Nimbrel"});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "Nimbrel"), {}), 1) << "no temporary files";

    persistence.clear();
    EXPECT_FALSE(std::filesystem::exists(persistence.fileURL()));
    EXPECT_FALSE(persistence.load());
    persistence.clear();  // nothing to remove: nothing happens
}

TEST_F(TimerPersistenceTest, ADamagedFileLoadsAsNothingAndStaysInPlace) {
    for (const std::string damaged : {"", "{", "[]", R"({"phase":"sprinting","total":[0,1]})", "\xff\xfe"}) {
        writeFile(persistence.fileURL(), damaged);
        EXPECT_FALSE(persistence.load()) << damaged;
        EXPECT_EQ(fileContent(persistence.fileURL()), damaged);
    }
}

TEST_F(TimerPersistenceTest, WhatIsNotARegularFileOfBoundedSizeLoadsAsNothingAtOnceAndStays) {
    for (const auto& standIn : testing_support::hostileStandIns()) {
        standIn.place(persistence.fileURL());
        EXPECT_FALSE(persistence.load()) << standIn.name;
        EXPECT_TRUE(standIn.isInPlace(persistence.fileURL())) << standIn.name;
        std::filesystem::remove(persistence.fileURL());
    }
}

TEST_F(TimerPersistenceTest, TemporaryFilesOfAKilledSaveAreRemovedAtStart) {
    writeFile(folder / "Nimbrel" / ".timer.json.AbC123", "half");
    writeFile(folder / "Nimbrel" / ".settings.json.AbC123", "another file's");
    const TimerPersistence restarted{folder / "Nimbrel", files};
    EXPECT_EQ(testing_support::ScratchFolder::entriesOf(folder / "Nimbrel"),
              std::set<std::string>{".settings.json.AbC123"});
}

TEST_F(TimerPersistenceTest, AFailedWriteKeepsTheFileAsItWas) {
    persistence.save(TimerSnapshot::idle());
    files->failWrite = true;
    TimerSnapshot paused;
    paused.phase = TimerSnapshot::Phase::paused;
    paused.total = Duration::seconds(60);
    paused.remainingWhenPaused = Duration::seconds(12);
    persistence.save(paused);
    EXPECT_EQ(persistence.load(), TimerSnapshot::idle());
}

TEST_F(TimerPersistenceTest, ASnapshotTheFileCouldNotCarryBackIsNotWritten) {
    persistence.save(TimerSnapshot::idle());
    TimerSnapshot broken;
    broken.phase = TimerSnapshot::Phase::running;
    broken.total = Duration::seconds(5);
    // 2^63 s after the date the file counts from.
    broken.wallDeadline = WallInstant::referenceDate() + Duration::seconds(std::numeric_limits<std::int64_t>::max()) +
                          Duration::seconds(1);
    persistence.save(broken);
    EXPECT_EQ(persistence.load(), TimerSnapshot::idle());
}

}  // namespace
}  // namespace nimbrel
