#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/time/ManualTimeSource.h"
#include "platform/files/BackgroundFileWriter.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/DiskStall.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProcessThreads.h"
#include "tests/support/RecordingFileSystemClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::fileContent;

std::chrono::steady_clock::time_point writerDeadline() {
    return std::chrono::steady_clock::now() + std::chrono::minutes(1);
}

class BackgroundFileWriterTest : public ::testing::Test {
protected:
    // Lets time pass on the retry clock, a second at a time, until the condition holds.
    bool letTimePassUntil(const std::function<bool()>& condition) {
        return testing_support::waitUntil(condition, [&] {
            clock->advance(Duration::seconds(1));
            return false;
        });
    }

    testing_support::ScratchFolder folder;
    std::shared_ptr<ManualTimeSource> clock = std::make_shared<ManualTimeSource>();
    std::shared_ptr<testing_support::RecordingFileSystemClient> files =
        std::make_shared<testing_support::RecordingFileSystemClient>();
    BackgroundFileWriter writer{files, clock};
};

TEST_F(BackgroundFileWriterTest, AChangeThatWaitsGivesWayToANewerOneOfItsFileUnlessWorkOnTheFileCameBetween) {
    const auto file = folder / "file";
    const auto other = folder / "other";
    testing_support::DiskStall stall(*files);
    writer.write(other, "held");
    ASSERT_TRUE(stall.waitUntilStalled());

    std::vector<std::string> told;
    std::mutex toldMutex;
    const auto tell = [&](std::string name) {
        return [&, name](bool done) {
            const std::lock_guard lock(toldMutex);
            told.push_back(name + (done ? " done" : " failed"));
        };
    };
    writer.write(file, "first", tell("first"));
    writer.removeRetried(file);
    writer.write(file, "second", tell("second"));
    std::string seenBetween;
    writer.change(file, [&] { seenBetween = files->read(file).bytes; });
    writer.write(file, "third", tell("third"));
    writer.write(file, "fourth", tell("fourth"));
    EXPECT_TRUE(stall.holdsAWriteOnAnotherThreadThan(std::this_thread::get_id()));

    stall.release();
    writer.waitUntilWritten(file);
    EXPECT_EQ(seenBetween, "second") << "the work saw the changes asked before it";
    EXPECT_EQ(fileContent(file), "fourth");
    EXPECT_EQ(files->writes, 3) << "held, second, fourth";
    EXPECT_EQ(told, (std::vector<std::string>{"second done", "fourth done"})) << "a replaced change is never told";
}

TEST_F(BackgroundFileWriterTest, AWaitForAFileIsHeldOnlyByChangesAskedBeforeIt) {
    testing_support::DiskStall stall(*files);
    writer.write(folder / "stalled", "held");
    ASSERT_TRUE(stall.waitUntilStalled());

    writer.waitUntilWritten(folder / "untouched");  // nothing asked of it: at once
    EXPECT_FALSE(writer.waitUntilWritten(std::chrono::steady_clock::now() + std::chrono::milliseconds(50)))
        << "a bounded wait ends at its deadline while the disk holds a write";

    stall.release();
    EXPECT_TRUE(writer.waitUntilWritten(writerDeadline()));
    EXPECT_EQ(fileContent(folder / "stalled"), "held");
}

TEST_F(BackgroundFileWriterTest, AWriteMakesTheFoldersItsFileNeedsAndContentMadeAtItsTurnMayLeaveTheFile) {
    const auto file = folder / "made" / "below" / "file";
    writer.write(file, "bytes");
    writer.writeRetried(folder / "left", [] { return std::optional<std::string>(); });
    writer.waitUntilWritten(file);
    EXPECT_EQ(fileContent(file), "bytes");
    for (const auto& made : {folder / "made", file.parent_path()}) {
        EXPECT_EQ(std::filesystem::status(made).permissions(), std::filesystem::perms::owner_all)
            << made << ": open to the user only";
    }
    writer.waitUntilWritten(folder / "left");
    EXPECT_EQ(folder.entries(), std::set<std::string>{"made"});
}

TEST_F(BackgroundFileWriterTest, AFailureIsLoggedOnceAndAgainOnlyAfterAWriteSucceeded) {
    const auto file = folder / "file";
    const BackgroundFileWriter::Outcome outcome = BackgroundFileWriter::failureLoggedOnce("file could not be written");
    const auto loggedAfter = [&](bool fail) {
        files->failWrite = fail;
        testing_support::LogCapture log;
        writer.write(file, std::to_string(files->writes), outcome);
        writer.waitUntilWritten(file);
        return std::ranges::count(log.lines(), std::string("file could not be written"),
                                  &testing_support::LogLine::message);
    };
    EXPECT_EQ(loggedAfter(true), 1);
    EXPECT_EQ(loggedAfter(true), 0);
    EXPECT_EQ(loggedAfter(false), 0);
    EXPECT_EQ(loggedAfter(true), 1);
}

// A removal ends with the file gone: one of a file that is not there is done, and so never asked again.
TEST_F(BackgroundFileWriterTest, ARemovalOfAFileThatIsNotThereIsDone) {
    const auto file = folder / "file";
    std::vector<bool> told;
    writer.removeRetried(file, [&](bool done) { told.push_back(done); });
    writer.waitUntilWritten(file);
    writer.write(folder / "other", "taken");
    writer.retryFailed();
    ASSERT_TRUE(writer.waitUntilWritten(writerDeadline()));
    EXPECT_EQ(told, std::vector<bool>{true});
}

// A refused change is made soon after the disk takes writes again, with nothing else asked: its timer
// tries again after each round that failed, and is dropped once the change is made; the writer's thread
// waits for none of it.
TEST_F(BackgroundFileWriterTest, AFailedRetriedChangeIsTriedAgainOnItsTimerUntilMadeWithNothingElseAsked) {
    const auto file = folder / "file";
    const auto threadsBefore = testing_support::threadsOfThisProcess();
    files->failWrite = true;
    writer.writeRetried(file, "kept");
    ASSERT_TRUE(letTimePassUntil([&] { return files->writes >= 2; })) << "a first round of the timer";
    EXPECT_TRUE(testing_support::waitUntil([&] { return testing_support::threadsOfThisProcess() == threadsBefore; }))
        << "no thread while the timer waits";
    files->failWrite = false;
    EXPECT_TRUE(letTimePassUntil([&] { return fileContent(file) == "kept"; }))
        << "the round after the disk took writes again";
    EXPECT_TRUE(testing_support::waitUntil([&] { return clock->pendingSleeperCount() == 0; }))
        << "no timer once nothing failed waits";
}

// The writer keeps its retry clock: a change that fails once the others that held the clock have let it go
// (a window that outlives the program's end holds the writer) is still asked again on it.
TEST_F(BackgroundFileWriterTest, AChangeThatFailsAfterTheOthersHoldingTheRetryClockWentIsAskedAgainOnIt) {
    const auto file = folder / "file";
    auto retryClock = std::make_shared<ManualTimeSource>();
    ManualTimeSource& kept = *retryClock;
    const auto lateWriter = std::make_shared<BackgroundFileWriter>(files, std::move(retryClock));
    files->failWrite = true;
    lateWriter->writeRetried(file, "kept");
    ASSERT_TRUE(testing_support::waitUntil([&] { return kept.pendingSleeperCount() == 1; })) << "no retry timer";
    files->failWrite = false;
    kept.advance(BackgroundFileWriter::retryInterval);
    EXPECT_TRUE(testing_support::waitUntil([&] { return fileContent(file) == "kept"; }));
}

// A change refused for want of room is made within one retry interval of the room coming back, however
// long the disk stayed full; until then each round of the timer, one per interval, only asks the file
// system whether it has room, and no write is tried.
TEST_F(BackgroundFileWriterTest, ARefusedChangeIsMadeWithinAnIntervalOfTheRoomComingBackAndNoWriteIsTriedBefore) {
    const auto timerSet = [&] { return clock->pendingSleeperCount() == 1; };
    const std::int64_t roundSeconds = BackgroundFileWriter::retryInterval.wholeSeconds();
    for (const std::int64_t fullFor : {3, 20, 90}) {
        const auto file = folder / ("full for " + std::to_string(fullFor) + " s");
        const auto made = [&] { return fileContent(file) == "kept"; };
        files->noRoom = true;
        files->failWrite = true;
        const int writesBefore = files->writes;
        const int roomAskedBefore = files->roomAsked;
        writer.writeRetried(file, "kept");
        ASSERT_TRUE(testing_support::waitUntil(timerSet)) << fullFor;
        for (std::int64_t second = 1; second <= fullFor; ++second) {
            clock->advance(Duration::seconds(1));
            ASSERT_TRUE(testing_support::waitUntil(timerSet)) << fullFor << " s full: the round at " << second << " s";
        }
        EXPECT_EQ(files->writes, writesBefore + 1) << fullFor << " s full: no write after the first";
        EXPECT_EQ(files->roomAsked - roomAskedBefore, fullFor / roundSeconds) << fullFor << " s full";

        files->noRoom = false;
        files->failWrite = false;
        for (std::int64_t second = 1; second <= roundSeconds && !made(); ++second) {
            clock->advance(Duration::seconds(1));
            ASSERT_TRUE(testing_support::waitUntil([&] { return timerSet() || made(); })) << fullFor;
        }
        EXPECT_TRUE(made()) << "room back after " << fullFor << " s";
    }
}

// Newer changes of a file asked on another thread while the failed changes are asked again come after its
// failed one, or take its place: the failed changes are taken out and asked again with nothing asked
// between. Each round races the two over many failed files, so that a gap between the taking out and the
// asking again of the last of them is wide enough to lose the race now and then.
TEST_F(BackgroundFileWriterTest, AChangeAskedAsTheFailedOnesAreAskedAgainComesAfterThem) {
    constexpr int rounds = 300;
    constexpr int failedFiles = 64;
    constexpr int newerChanges = 20;
    constexpr int older = -1;
    // Asked again after the others: "file<n>" comes before "last" in the writer's order.
    const auto file = folder / "last";
    for (int round = 0; round < rounds; ++round) {
        // Made on the writer's thread, read once the writer is waited for.
        std::vector<int> made;
        std::atomic<bool> refused = true;
        for (int index = 1; index < failedFiles; ++index) {
            writer.changeRetried(folder / ("file" + std::to_string(index)), [&] { return !refused; });
        }
        writer.changeRetried(file, [&] {
            if (refused) return false;
            made.push_back(older);
            return true;
        });
        ASSERT_TRUE(writer.waitUntilWritten(writerDeadline()));
        refused = false;
        std::atomic<bool> go = false;
        std::thread asker([&] {
            while (!go)
                std::this_thread::yield();
            for (int change = 0; change < newerChanges; ++change)
                writer.changeNewest(file, [&made, change] { made.push_back(change); });
        });
        go = true;
        writer.retryFailed();
        asker.join();
        ASSERT_TRUE(writer.waitUntilWritten(writerDeadline()));
        const auto olderMade = std::ranges::find(made, older);
        ASSERT_TRUE(olderMade == made.begin() || olderMade == made.end())
            << "round " << round << ": the failed change was made after a newer one";
    }
}

// A retried change that fails while a newer one of its file waits is not asked again after that one.
TEST_F(BackgroundFileWriterTest, AChangeThatFailsAfterANewerOneOfItsFileWasAskedIsNotAskedAgain) {
    const auto file = folder / "file";
    std::promise<void> writing;
    std::promise<void> answer;
    files->onWrite = [&, held = false, go = answer.get_future().share()](const std::filesystem::path& written) mutable {
        files->failWrite = written == file && !held;
        if (!files->failWrite) return;
        held = true;
        writing.set_value();
        go.wait_for(std::chrono::minutes(1));
    };
    writer.writeRetried(file, "older");
    ASSERT_EQ(writing.get_future().wait_for(std::chrono::minutes(1)), std::future_status::ready);
    writer.write(folder / "other", "taken");
    writer.removeRetried(file);
    answer.set_value();  // the older write fails now
    ASSERT_TRUE(writer.waitUntilWritten(writerDeadline()));
    writer.retryFailed();
    ASSERT_TRUE(writer.waitUntilWritten(writerDeadline()));
    EXPECT_FALSE(std::filesystem::exists(file)) << "the removal came last";
    EXPECT_EQ(fileContent(folder / "other"), "taken");
}

}  // namespace
}  // namespace nimbrel
