// How one calendar's connection to the store goes on after ends and failures: its pause, the count of its
// ends in a row, when it reads as unreadable, and when it starts over.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/eds/EdsCollectionConnection.h"

namespace nimbrel {
namespace {

using Stage = EdsCollectionConnection::Stage;

// One step of the connection, and what it answers and says after it.
struct Step {
    // Both `ended` and `failed` go through `end()`; they differ in the message and in the flag
    // passed with it.
    enum class Kind { connected, read, ended, failed };
    Kind kind;
    // After an end or a failure: the pause before it is connected again, in seconds.
    unsigned pause = 0;
    // Left empty, it still asserts something: `failure()` must then hold nothing, as after the
    // first two ends in a row.
    std::optional<std::string> failure{};
    // True by default, so a bare `{connected}` or `{ended, 2}` also expects that the connection
    // still counts as reading.
    bool reading = true;
    // Expected after a first end in a row and after each failure, but no longer from the second
    // end in a row.
    bool connectsWhenFactoryAppears = false;
};

// The pause doubles from 1 second, and after 32 comes 60 rather than 64. Connecting alone resets
// nothing: in the first case the failure outlives `connected` and goes only with `read`, after
// which the next end pauses 1 second again.
TEST(EdsCollectionConnectionTest, PausesGrowToAMinuteWithEachEndInARowAndStartOverOnceRead) {
    using enum Step::Kind;
    // Passed to `end()` at every end, yet expected from `failure()` only from the third in a row.
    // After two failures, an end leaves "refused" standing.
    const std::string stopping = "the calendar service keeps stopping";
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"a backend that keeps ending reads unreadable at its third end, and its pause stops at a minute",
         {{connected},
          {ended, 1, {}, true, true},
          {ended, 2},
          {ended, 4, stopping, false},
          {ended, 8, stopping, false},
          {ended, 16, stopping, false},
          {ended, 32, stopping, false},
          {ended, 60, stopping, false},
          {ended, 60, stopping, false},
          {connected, 0, stopping},
          {read, 0, {}, false},
          {ended, 1, {}, true, true}}},
        {"a failure reads unreadable at once, and its pause grows too",
         {{failed, 1, "refused", false, true},
          {failed, 2, "refused", false, true},
          {ended, 4, "refused", false, true}}},
        {"a read between ends starts the count and the pause over",
         {{ended, 1, {}, true, true},
          {ended, 2},
          {connected},
          {read, 0, {}, false},
          {ended, 1, {}, true, true},
          {ended, 2},
          {ended, 4, stopping, false}}},
    };
    for (const auto& [name, steps] : cases) {
        SCOPED_TRACE(name);
        EdsCollectionConnection connection;
        // Each client or view request takes a new number, so an answer to an earlier one can be
        // told apart.
        std::uint64_t request = 0;
        for (std::size_t index = 0; index < steps.size(); ++index) {
            SCOPED_TRACE(index);
            const Step& step = steps[index];
            std::optional<EdsCollectionConnection::Retry> retry;
            switch (step.kind) {
            case connected:
                connection.connect(++request);
                ASSERT_TRUE(connection.awaitsClient(request));
                connection.clientHeld();
                connection.openView(++request);
                EXPECT_TRUE(connection.awaitsView(request));
                // The number now belongs to the view, so a client arriving under it must not be
                // taken.
                EXPECT_FALSE(connection.awaitsClient(request));
                break;
            case read:
                connection.viewRead();
                EXPECT_EQ(connection.stage(), Stage::read);
                break;
            case ended:
                retry = connection.end(stopping, true);
                break;
            case failed:
                retry = connection.end("refused", false);
                break;
            }
            // Stays empty for `connected` and `read`, which have no pause to check.
            if (retry) {
                EXPECT_EQ(retry->pauseMs, step.pause * 1000);
                EXPECT_EQ(connection.stage(), Stage::waiting);
                // While it waits, even the latest request number must no longer be accepted for a
                // client.
                EXPECT_FALSE(connection.awaitsClient(request));
            }
            // These three are checked after every step, so a state left over from an earlier step
            // shows at the step that should have changed it.
            EXPECT_EQ(connection.failure(), step.failure);
            EXPECT_EQ(connection.reading(), step.reading);
            EXPECT_EQ(connection.connectsWhenFactoryAppears(), step.connectsWhenFactoryAppears);
        }
    }
}

}  // namespace
}  // namespace nimbrel
