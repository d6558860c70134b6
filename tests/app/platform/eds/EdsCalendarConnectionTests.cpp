// How one calendar's connection to the store goes on after ends and failures: its pause, the count of its
// ends in a row, when it reads as unreadable, when the factory's coming connects it, and when it has
// recovered.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/eds/EdsCalendarConnection.h"

namespace nimbrel {
namespace {

using Stage = EdsCalendarConnection::Stage;

// One step of the connection at a moment (seconds on the clock), and what it answers and says after it.
struct Step {
    // An end is given to end() with true and a failure with false: both lengthen the pause, but
    // only an end adds to the count in a row.
    enum class Kind { connected, viewedAgain, read, ended, failed };
    Kind kind;
    // Only viewRead() and end() are given this moment, so the time written on a connected or
    // viewedAgain step changes nothing.
    int at = 0;
    // After an end or a failure: the pause before it is connected again, in seconds, and its ends in a row.
    unsigned pause = 0;
    unsigned inARow = 0;
    // Compared after every step, so an empty one asserts that no failure is told. One already told
    // outlasts a new connection and goes only with a read.
    std::optional<std::string> failure{};
    bool reading = true;
    // True in the cases only after a first end with a pause of one second; a failure, or a second
    // end in a row, leaves it false.
    bool connectsWhenFactoryAppears = false;
};

TEST(EdsCalendarConnectionTest, PausesGrowToAMinuteWithEachEndInARowAndStartOverOnceRecovered) {
    using enum Step::Kind;
    const std::string stopping = "the calendar service keeps stopping";
    // Pauses double from 1 to 32 seconds, and the next, 64, is held to 60. A read starts them over
    // only once it has lasted: an end at 31 after a read at 2 (29 seconds) goes on to 2 seconds,
    // while one at 130 after a read at 100 (30 seconds) is back to 1. Viewing again keeps the
    // first read's moment: read at 50 and again at 75, an end at 80 starts over. The ends that
    // make it unreadable are counted from the last read, so in the last case the fifth in a row is
    // the third that counts.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"a backend that keeps ending reads unreadable at its third end, and its pause stops at a minute",
         {{connected},
          {ended, 0, 1, 1, {}, true, true},
          {ended, 0, 2, 2},
          {ended, 0, 4, 3, stopping, false},
          {ended, 0, 8, 4, stopping, false},
          {ended, 0, 16, 5, stopping, false},
          {ended, 0, 32, 6, stopping, false},
          {ended, 0, 60, 7, stopping, false},
          {ended, 0, 60, 8, stopping, false},
          {connected, 0, 0, 0, stopping},
          {read, 100, 0, 0, {}, false},
          {ended, 130, 1, 1, {}, true, true}}},
        {"a failure reads unreadable at once, its pause grows too, and it waits it out whenever the factory comes",
         {{failed, 0, 1, 0, "refused", false},
          {failed, 0, 2, 0, "refused", false},
          {ended, 0, 4, 1, "refused", false}}},
        {"a backend that dies soon after each read is never unreadable, and its pause grows until it stays up",
         {{connected},
          {read, 0, 0, 0, {}, false},
          {ended, 1, 1, 1, {}, true, true},
          {connected, 2},
          {read, 2, 0, 0, {}, false},
          {ended, 31, 2, 2},
          {connected, 40},
          {read, 40, 0, 0, {}, false},
          {ended, 41, 4, 3},
          {connected, 50},
          {read, 50, 0, 0, {}, false},
          {viewedAgain, 70},
          {read, 75, 0, 0, {}, false},
          {ended, 80, 1, 1, {}, true, true}}},
        {"ends before a read count towards unreadable anew after each read",
         {{ended, 0, 1, 1, {}, true, true},
          {ended, 0, 2, 2},
          {connected},
          {read, 0, 0, 0, {}, false},
          {ended, 0, 4, 3},
          {ended, 0, 8, 4},
          {ended, 0, 16, 5, stopping, false}}},
    };
    for (const auto& [name, steps] : cases) {
        SCOPED_TRACE(name);
        EdsCalendarConnection connection;
        // Clients and views draw on one run of numbers, so a connected step takes two.
        std::uint64_t request = 0;
        for (std::size_t index = 0; index < steps.size(); ++index) {
            SCOPED_TRACE(index);
            const Step& step = steps[index];
            const MonotonicInstant at = MonotonicInstant::fromOrigin(Duration::seconds(step.at));
            // Stays empty unless the step is an end or a failure, so the pause and count of other
            // steps are never compared.
            std::optional<EdsCalendarConnection::Retry> retry;
            switch (step.kind) {
            case connected:
                connection.connect(++request);
                // Stops the whole test, later cases included, as the view opened next needs the
                // client held.
                ASSERT_TRUE(connection.awaitsClient(request));
                connection.clientHeld();
                [[fallthrough]];
            case viewedAgain:
                connection.openView(++request);
                EXPECT_TRUE(connection.awaitsView(request));
                // Opening the view took a newer number, which must not pass for a client's.
                EXPECT_FALSE(connection.awaitsClient(request));
                break;
            case read:
                connection.viewRead(at);
                EXPECT_EQ(connection.stage(), Stage::read);
                break;
            case ended:
                retry = connection.end(stopping, true, at);
                break;
            case failed:
                retry = connection.end("refused", false, at);
                break;
            }
            if (retry) {
                EXPECT_EQ(retry->pauseMs, step.pause * 1000);
                EXPECT_EQ(retry->endsInARow, step.inARow);
                EXPECT_EQ(connection.stage(), Stage::waiting);
                // Holds also where nothing was ever connected and the number is still 0.
                EXPECT_FALSE(connection.awaitsClient(request));
            }
            EXPECT_EQ(connection.failure(), step.failure);
            EXPECT_EQ(connection.reading(), step.reading);
            EXPECT_EQ(connection.connectsWhenFactoryAppears(), step.connectsWhenFactoryAppears);
        }
    }
}

}  // namespace
}  // namespace nimbrel
