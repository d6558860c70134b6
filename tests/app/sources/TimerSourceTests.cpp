// The countdown timer source on a manual clock, a manual wall clock and a hand-run main executor, with
// its file in a scratch folder: commands, ticking, the finish, the file and the restore at start.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/sources/TimerSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "tests/app/sources/CollectedStream.h"
#include "tests/support/CaseName.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using TimerPhase = TimerSnapshot::Phase;
using testing_support::fileContent;
using testing_support::writeFile;

// The wall clock's time when a test begins.
constexpr WallInstant wallNow = WallInstant::fromEpoch(Duration::seconds(1'700'000'000));

using testing_support::collect;
using testing_support::Stream;

class TimerSourceTest : public ::testing::Test {
protected:
    // The two clocks begin at unrelated readings, so a deadline taken from the wrong clock could
    // not match the expected one.
    TimerSourceTest() {
        clock.advance(Duration::seconds(1000));
        wallClock.set(wallNow);
    }
    // Runs while the members still exist: what the stop leaves queued on the main executor is run
    // here, before the source and the clocks are destroyed.
    ~TimerSourceTest() override {
        source->stop();
        main.runUntilIdle();
    }

    // Takes a new stream, as the coordinator does before each start, and collects what arrives.
    std::shared_ptr<Stream> listen() { return testing_support::listen(*source); }
    // The stream is taken before the start, since a restored timer that ran out is announced
    // during it. Each call replaces received, so after a restart the event counts begin at zero
    // again.
    void startSource() {
        received = listen();
        source->start();
        main.runUntilIdle();
    }
    // Both clocks move before the executor runs, so a woken tick finds them in agreement. They
    // jump the whole way at once, not second by second.
    void advance(Duration delta) {
        clock.advance(delta);
        wallClock.advance(delta);
        main.runUntilIdle();
    }
    // Returns a reference to what the hub holds now; a test that needs an earlier state must copy
    // it before the next command.
    const TimerSnapshot& snapshot() const { return source->hub().snapshot().value(); }
    std::optional<Duration> remaining() const { return source->hub().remaining().value(); }
    std::filesystem::path file() const { return folder / "timer.json"; }
    // What the file holds once the saves and clears asked so far are made.
    std::string fileBytes() const {
        // The file is written in the background, so reading without this wait could return the
        // content from before the last command.
        writer->waitUntilWritten(file());
        return fileContent(file());
    }
    // Goes through the parser, so comparing it with a snapshot checks writing and reading
    // together.
    std::optional<TimerSnapshot> stored() const { return TimerSnapshot::fromJSON(fileBytes()); }
    // Counts from the clock's present reading, not from the start of the test: after advance(1 s),
    // at(60) lies 61 s after the beginning.
    MonotonicInstant at(std::int64_t secondsFromNow) const { return clock.now() + Duration::seconds(secondsFromNow); }

    // The order matters: the persistence needs the folder and the writer, and the source needs the
    // clocks, the persistence and the executor. Destruction runs backwards, so the source member
    // goes before all of these.
    ManualExecutor main;
    ManualTimeSource clock;
    ManualWallClock wallClock;
    testing_support::ScratchFolder folder;
    std::shared_ptr<BackgroundFileWriter> writer = testing_support::localFileWriter();
    std::shared_ptr<TimerPersistence> persistence = std::make_shared<TimerPersistence>(folder.path(), writer);
    std::shared_ptr<TimerSource> source = TimerSource::create(clock, wallClock, persistence, main);
    std::shared_ptr<Stream> received = std::make_shared<Stream>();
};

TEST_F(TimerSourceTest, StartingACountdownRunsItAnnouncesItAndWritesItsFile) {
    startSource();
    const MonotonicInstant started = clock.now();

    source->startTimer(Duration::seconds(300));
    main.runUntilIdle();

    // A running snapshot holds both deadlines and no stored time left, the last member. A paused
    // one is the reverse: no deadlines, only the time left.
    const TimerSnapshot running{TimerPhase::running, Duration::seconds(300), at(300), wallNow + Duration::seconds(300),
                                std::nullopt};
    EXPECT_EQ(snapshot(), running);
    EXPECT_EQ(remaining(), Duration::seconds(300));
    EXPECT_EQ(stored(), running);
    ASSERT_EQ(received->events.size(), 1u);
    const HUDEvent& event = received->events.front();
    EXPECT_EQ(event.sourceID(), SourceID::timer());
    EXPECT_EQ(event.kind(), HUDKind::timer);
    EXPECT_EQ(event.semanticKey(), "timer.main");
    EXPECT_EQ(event.priority(), HUDPriority::normal);
    EXPECT_EQ(event.content(),
              HUDContent(TimerContent{TimerContent::Phase::running, Duration::seconds(300), Duration::seconds(300)}));
    EXPECT_TRUE(event.actions().empty());
    EXPECT_EQ(event.createdAt(), started);
    EXPECT_EQ(event.peekDuration(), Duration::milliseconds(2500));
    EXPECT_EQ(event.staleAfter(), Duration::seconds(60));
    EXPECT_EQ(event.sensitivity(), DataSensitivity::publicState);

    // One wake a second while it runs; a new start replaces the timer and its tick loop.
    advance(Duration::seconds(1));
    EXPECT_EQ(remaining(), Duration::seconds(299));
    source->startTimer(Duration::seconds(60));
    main.runUntilIdle();
    // One second has passed, so the new deadline is 61 s after the first start; the old one would
    // be 299 s ahead.
    EXPECT_EQ(snapshot().monotonicDeadline, at(60));
    // A tick loop left over from the first timer would show as a second sleeper.
    EXPECT_EQ(clock.pendingSleeperCount(), 1u);
    ASSERT_EQ(received->events.size(), 2u);
    EXPECT_EQ(received->events.back().semanticKey(), "timer.main");
}

TEST_F(TimerSourceTest, APausedTimerKeepsItsTimeLeftWithoutTickingAndResumesFromIt) {
    startSource();
    source->startTimer(Duration::seconds(300));
    advance(Duration::seconds(210));

    source->pauseTimer();
    main.runUntilIdle();
    // 300 s less the 210 s that ran leaves 90 s, kept as a plain duration so that the passing time
    // cannot use it up.
    EXPECT_EQ(snapshot(), (TimerSnapshot{TimerPhase::paused, Duration::seconds(300), std::nullopt, std::nullopt,
                                         Duration::seconds(90)}));
    EXPECT_EQ(remaining(), Duration::seconds(90));
    EXPECT_EQ(stored(), snapshot());
    EXPECT_EQ(clock.pendingSleeperCount(), 0u) << "no wake while paused";
    ASSERT_EQ(received->events.size(), 2u);
    EXPECT_EQ(received->events.back().content(),
              HUDContent(TimerContent{TimerContent::Phase::paused, Duration::seconds(300), Duration::seconds(90)}));
    EXPECT_EQ(received->events.back().peekDuration(), Duration::seconds(2));

    advance(Duration::seconds(600));
    source->resumeTimer();
    main.runUntilIdle();
    EXPECT_EQ(snapshot().monotonicDeadline, at(90));
    // 210 s of running and 600 s of pause make 810 s, and the 90 s left are added to that. The
    // wall deadline thus moves from 300 s to 900 s after the beginning.
    EXPECT_EQ(snapshot().wallDeadline, wallNow + Duration::seconds(810 + 90));
    EXPECT_EQ(received->events.size(), 3u);
    EXPECT_EQ(received->events.back().peekDuration(), Duration::seconds(2));
    EXPECT_EQ(clock.pendingSleeperCount(), 1u);
}

TEST_F(TimerSourceTest, CancellingLeavesTheTimerIdleSilentlyAndRemovesItsFile) {
    startSource();
    source->startTimer(Duration::seconds(300));

    // Called before the executor has run anything for the start, so the cancel must also hold when
    // both commands are handled in one go.
    source->cancelTimer();
    main.runUntilIdle();

    EXPECT_EQ(snapshot(), TimerSnapshot::idle());
    EXPECT_EQ(remaining(), std::nullopt);
    // The idle snapshot itself does not tell a cancelled timer from one never started; the content
    // derived from it reads as cancelled.
    EXPECT_EQ(source->hub().currentContent().phase, TimerContent::Phase::cancelled);
    // The removal goes through the writer too, so the check for the file has to wait for it.
    writer->waitUntilWritten(file());
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_EQ(received->events.size(), 1u) << "only the start was announced";
    EXPECT_EQ(clock.pendingSleeperCount(), 0u);
}

TEST_F(TimerSourceTest, ExtendingMovesBothDeadlinesAndTheTotalSilently) {
    startSource();
    source->startTimer(Duration::seconds(300));
    source->extendTimer(Duration::seconds(60));
    main.runUntilIdle();

    // The total grows with the deadlines, 300 + 60 = 360 s, so the time left never exceeds the
    // total.
    const TimerSnapshot extended{TimerPhase::running, Duration::seconds(360), at(360), wallNow + Duration::seconds(360),
                                 std::nullopt};
    EXPECT_EQ(snapshot(), extended);
    EXPECT_EQ(stored(), extended);
    EXPECT_EQ(received->events.size(), 1u);
}

// A command that does not apply changes nothing at all: no state, no file, no event, no revision.
TEST_F(TimerSourceTest, CommandsThatDoNotApplyChangeNothing) {
    source->startTimer(Duration::seconds(60));
    EXPECT_EQ(snapshot(), TimerSnapshot::idle()) << "the source is not started";

    startSource();
    // Read before the refused commands, so that a revision raised by any of them would break the
    // running == revision + 1 check below.
    const std::uint64_t revision = source->completionRevision();
    // An idle timer has nothing to pause, resume or extend; the starts after these are refused for
    // their length: zero, negative and over the limit.
    source->pauseTimer();
    source->resumeTimer();
    source->extendTimer(Duration::seconds(60));
    source->startTimer(Duration::zero());
    source->startTimer(-Duration::seconds(5));
    // A longer total could not be written to the file, which would then read as unreadable.
    source->startTimer(TimerSnapshot::longestTime + Duration::seconds(1));
    EXPECT_EQ(snapshot(), TimerSnapshot::idle());

    source->startTimer(Duration::seconds(300));
    // Read without running the executor first: the revision moves within the call itself.
    const std::uint64_t running = source->completionRevision();
    const std::string file = fileBytes();
    source->resumeTimer();
    source->extendTimer(Duration::zero());
    // The limit applies to the new total, not to the extension: longestTime would be added to the
    // 300 s already there and so exceed it.
    source->extendTimer(TimerSnapshot::longestTime);
    main.runUntilIdle();
    EXPECT_EQ(running, revision + 1);
    EXPECT_EQ(source->completionRevision(), running);
    EXPECT_EQ(snapshot().total, Duration::seconds(300));
    // Compares the raw bytes, which is stricter than comparing parsed snapshots.
    EXPECT_EQ(fileBytes(), file);
    EXPECT_EQ(received->events.size(), 1u);
}

TEST_F(TimerSourceTest, ATimerThatRunsOutFinishesWithinATickAndGoesToTheFinishHandler) {
    std::vector<HUDEvent> finished;
    source->setOnFinishedEvent([&](const HUDEvent& event) { finished.push_back(event); });
    startSource();
    source->startTimer(Duration::seconds(3));

    // Lands exactly on the deadline, so a timer with zero seconds left already counts as run out.
    advance(Duration::seconds(3));

    EXPECT_EQ(snapshot(),
              (TimerSnapshot{TimerPhase::finished, Duration::seconds(3), std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(remaining(), std::nullopt);
    // The finished state is kept in the file rather than cleared, so that the next start finds a
    // timer already dealt with.
    EXPECT_EQ(stored(), snapshot());
    EXPECT_EQ(clock.pendingSleeperCount(), 0u) << "the tick loop ended";
    EXPECT_EQ(received->events.size(), 1u) << "the finish goes to the handler only";
    ASSERT_EQ(finished.size(), 1u);
    // The key carries the revision as it stands after the finish, which is why it is read only now
    // and why two finishes get different keys.
    const std::string firstKey = "timer.finished." + std::to_string(source->completionRevision());
    EXPECT_EQ(finished.front().semanticKey(), firstKey);
    EXPECT_EQ(finished.front().priority(), HUDPriority::high);
    EXPECT_EQ(finished.front().peekDuration(), Duration::seconds(6));
    EXPECT_EQ(finished.front().content(),
              HUDContent(TimerContent{TimerContent::Phase::finished, Duration::seconds(3), std::nullopt}));

    // Without a handler the finish goes into the stream, under a key of its own.
    source->setOnFinishedEvent(nullptr);
    source->startTimer(Duration::seconds(2));
    advance(Duration::seconds(2));
    // The two starts and the second finish; the first finish went to the handler and never entered
    // the stream.
    ASSERT_EQ(received->events.size(), 3u);
    EXPECT_EQ(received->events.back().semanticKey(), "timer.finished." + std::to_string(source->completionRevision()));
    EXPECT_NE(received->events.back().semanticKey(), firstKey);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(TimerSourceTest, StoppingLeavesTheHubIdleAndTheFileForTheNextStartToResume) {
    startSource();
    source->startTimer(Duration::seconds(300));
    advance(Duration::seconds(100));
    // A copy, because the stop below sets the hub's snapshot to idle while the file must still
    // match this state.
    const TimerSnapshot running = snapshot();

    source->stop();
    main.runUntilIdle();

    EXPECT_EQ(snapshot(), TimerSnapshot::idle());
    EXPECT_EQ(remaining(), std::nullopt);
    EXPECT_FALSE(source->hub().isSourceEnabled().value());
    EXPECT_EQ(source->capabilities().state, CapabilityState::disabled);
    EXPECT_TRUE(received->finished);
    EXPECT_EQ(clock.pendingSleeperCount(), 0u);
    EXPECT_EQ(stored(), running);

    advance(Duration::seconds(30));
    startSource();
    EXPECT_EQ(source->capabilities().state, CapabilityState::active);
    EXPECT_EQ(snapshot().phase, TimerPhase::running);
    // The time away counts: 100 s before the stop and 30 s while stopped leave 300 - 130 = 170 s.
    EXPECT_EQ(remaining(), Duration::seconds(170));
    // This is the new stream that startSource took; carrying on a running timer is not announced
    // again.
    EXPECT_TRUE(received->events.empty());
}

TEST_F(TimerSourceTest, EventsGoOnlyIntoTheNewestStream) {
    startSource();
    const auto first = received;
    // Kept apart from received, which still refers to the first stream. Opening the second one
    // finishes the first.
    const auto second = listen();
    main.runUntilIdle();

    source->startTimer(Duration::seconds(10));
    main.runUntilIdle();

    EXPECT_TRUE(first->finished);
    EXPECT_TRUE(first->events.empty());
    EXPECT_EQ(second->events.size(), 1u);
}

// What the file holds when the source starts, relative to the wall clock's now.
struct RestoreCase {
    const char* name;
    // The exact bytes placed in timer.json, so that a row can also hold something no snapshot
    // would produce.
    std::string file;
    TimerPhase phase;
    // Empty for a finished timer as well as for an idle one; the phase tells them apart.
    std::optional<Duration> remaining;
    // The peek announcing a timer that ran out meanwhile.
    std::optional<Duration> announcedPeek;
    // True only for a timer restored as running, which must have exactly one sleeper; the other
    // phases must have none.
    bool ticking;
};
using testing_support::PrintTo;

std::string storedTimer(TimerSnapshot snapshot) {
    // The result is dereferenced, so a row may only use a snapshot that can be written, with a
    // total within longestTime.
    return *snapshot.toJSON();
}

class TimerRestoreTest : public TimerSourceTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(TimerRestoreTest, CarriesTheFileIntoThisRun) {
    const RestoreCase& row = GetParam();
    // Must come before startSource, since the start is what reads the file.
    writeFile(file(), row.file);
    bool handled = false;
    // Set only to show that it is not called: a finish found at start goes into the stream, unlike
    // one that happens while the source runs.
    source->setOnFinishedEvent([&](const HUDEvent&) { handled = true; });

    startSource();

    EXPECT_EQ(snapshot().phase, row.phase);
    EXPECT_EQ(remaining(), row.remaining);
    EXPECT_EQ(clock.pendingSleeperCount(), row.ticking ? 1u : 0u);
    EXPECT_FALSE(handled) << "a finish while away is an ordinary peek";
    if (row.phase == TimerPhase::idle) {
        EXPECT_EQ(fileBytes(), row.file) << "an unreadable file is left as it is";
    } else {
        // The file must match the state of this run, not the one it was read with: the row that
        // ran out an hour ago was stored as running and must now read as finished.
        EXPECT_EQ(stored(), snapshot());
    }
    ASSERT_EQ(received->events.size(), row.announcedPeek ? 1u : 0u);
    if (row.announcedPeek) {
        const HUDEvent& event = received->events.front();
        EXPECT_EQ(event.semanticKey(), "timer.finished." + std::to_string(source->completionRevision()));
        // Milder than a finish seen live, which has high priority and a peek of 6 s; here it is
        // normal and 4 s.
        EXPECT_EQ(event.priority(), HUDPriority::normal);
        EXPECT_EQ(event.peekDuration(), row.announcedPeek);
    }
}

// In the first row the wall deadline lies 3600 s back, so the timer finishes at start. In the
// second the 120 s come from the wall deadline, not from the default monotonic instant stored
// beside it. The paused row keeps its 42 s whatever the clocks say, and the finished row is not
// announced a second time. The last row is valid JSON with a text where the total belongs, so it
// is refused as a whole and the timer stays idle.
INSTANTIATE_TEST_SUITE_P(
    Files, TimerRestoreTest,
    ::testing::Values(RestoreCase{"ranOutAnHourAgo",
                                  storedTimer({TimerPhase::running, Duration::seconds(600), std::nullopt,
                                               wallNow - Duration::seconds(3600), std::nullopt}),
                                  TimerPhase::finished, std::nullopt, Duration::seconds(4), false},
                      RestoreCase{"twoMinutesLeft",
                                  storedTimer({TimerPhase::running, Duration::seconds(600), MonotonicInstant(),
                                               wallNow + Duration::seconds(120), std::nullopt}),
                                  TimerPhase::running, Duration::seconds(120), std::nullopt, true},
                      RestoreCase{"paused",
                                  storedTimer({TimerPhase::paused, Duration::seconds(600), std::nullopt, std::nullopt,
                                               Duration::seconds(42)}),
                                  TimerPhase::paused, Duration::seconds(42), std::nullopt, false},
                      RestoreCase{"finished",
                                  storedTimer({TimerPhase::finished, Duration::seconds(600), std::nullopt, std::nullopt,
                                               std::nullopt}),
                                  TimerPhase::finished, std::nullopt, std::nullopt, false},
                      RestoreCase{"garbage", "{\"phase\": \"running\", \"total\": \"soon\"}", TimerPhase::idle,
                                  std::nullopt, std::nullopt, false}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
