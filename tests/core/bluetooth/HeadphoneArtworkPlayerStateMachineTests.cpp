/*
 * Drives HeadphoneArtworkPlayerStateMachine with scripted events on a manual clock and compares a
 * timed transcript of what it asks for. PlayerHost stands in for the real host: a call to the
 * machine returns effects, the host carries them out at once, and the waits among them lead to new
 * calls when the clock reaches them. Generation numbers travel with players and waits, so that a
 * late report about an earlier player can be told from a current one. The last two tests call the
 * machine directly, to inspect effects and counters the transcript does not show.
 */
#include "core/bluetooth/HeadphoneArtworkPlayerStateMachine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nimbrel {
namespace {

using PlayerKind = HeadphoneArtworkPlayerEffect::Kind;

// What the host does at a moment of the manual clock.
struct PlayerStep {
    // Steps must be listed in ascending time, because the clock is simply set to this value.
    int atMs;
    // "show", "hide", "video a", "video b", "frames" (playback moves from now on), "end" (the video ended),
    // "fail" (the player reports a failure), "stale fail" (the player before it does), "dismantle".
    std::string action;
};

// Runs a machine on a manual clock in milliseconds, carrying out its effects as a host would: the
// waits come due on the clock, the frame checks see the playback the steps describe. The transcript
// names what the host did and logged, each with its time.
class PlayerHost {
public:
    // Waits due up to and including a step's time fire before the step acts. After the last step
    // the clock runs on to untilMs, and waits due later than that never fire.
    std::vector<std::string> run(const std::vector<PlayerStep>& steps, int untilMs) {
        for (const PlayerStep& step : steps) {
            fireWaitsUntil(step.atMs);
            act(step.action);
        }
        fireWaitsUntil(untilMs);
        return transcript_;
    }
    const HeadphoneArtworkPlayerStateMachine& machine() const { return machine_; }

private:
    // The generation comes from the effect that asked for the wait and is handed back when it is
    // due, which lets the machine recognize a wait that belongs to an earlier player.
    struct Wait {
        int dueMs;
        bool retry;
        std::uint64_t generation;
    };

    void act(const std::string& action) {
        if (action == "show" || action == "hide") {
            // Set before the call, since later calls pass the same value on to the machine.
            presented_ = action == "show";
            execute(machine_.reconcile(presented_));
        } else if (action.starts_with("video ")) {
            // Cuts off the six characters of "video ", leaving "a" or "b" as the video.
            execute(machine_.configure(action.substr(6), presented_));
        } else if (action == "frames") {
            // The machine is not told; it finds out at its next frame check.
            movingFromMs_ = nowMs_;
        } else if (action == "end") {
            execute(machine_.itemEnded(playerGeneration_));
        } else if (action == "fail") {
            execute(machine_.failed(playerGeneration_, "decoder error", presented_));
        } else if (action == "stale fail") {
            // Until a second player has started this is 0, the value from before the first one.
            execute(machine_.failed(previousPlayerGeneration_, "decoder error", presented_));
        } else if (action == "dismantle") {
            execute(machine_.dismantle());
        }
    }

    // Fires due waits one at a time, earliest first, and searches again after each, because
    // carrying out effects can add or clear waits. A chain of frame checks 100 ms apart therefore
    // runs to its end within one call.
    void fireWaitsUntil(int ms) {
        while (true) {
            std::optional<std::size_t> next;
            for (std::size_t index = 0; index < waits_.size(); ++index) {
                // The strict comparison lets the wait scheduled first win when two are due at the
                // same time.
                if (waits_[index].dueMs <= ms && (!next || waits_[index].dueMs < waits_[*next].dueMs)) next = index;
            }
            if (!next) break;
            // Copied and erased before it is acted on, as the effects may change the vector under
            // it.
            const Wait wait = waits_[*next];
            waits_.erase(waits_.begin() + static_cast<std::ptrdiff_t>(*next));
            // The clock stands at the due time while the effects run, so transcript times and
            // follow-up waits count from there and not from ms.
            nowMs_ = wait.dueMs;
            execute(wait.retry ? machine_.retryDue(wait.generation, presented_)
                               : machine_.frameCheckDue(wait.generation, progress(), presented_));
        }
        nowMs_ = ms;
    }

    HeadphoneArtworkFrameProgress progress() const {
        if (!movingFromMs_) return {};
        // The added 0.05 s keeps the position above zero even at the moment playback begins. With
        // frames from 730, the check at 800 sees 0.07 + 0.05 = 0.12 s.
        return {.readyForDisplay = true, .seconds = (nowMs_ - *movingFromMs_) / 1000.0 + 0.05};
    }

    // Effects are carried out in the order returned, so entries with equal times still show the
    // machine's own order, such as the recovery message before the release at 6000.
    void execute(const HeadphoneArtworkPlayerEffects& effects) {
        for (const HeadphoneArtworkPlayerEffect& effect : effects) {
            const std::string at = std::to_string(nowMs_) + " ";
            switch (effect.kind) {
            // Recorded if there is a player or a pending wait to drop. Hiding during a retry wait
            // thus shows a release at 1100 although the player went at 1000, while hiding after
            // the machine gave up shows none.
            case PlayerKind::releasePlayer:
                // The host cancels its waits with the player; a real one could still fire late, which the
                // generation check covers (see the stale cases).
                if (hasPlayer_ || !waits_.empty()) transcript_.push_back(at + "release");
                hasPlayer_ = false;
                // A new player starts without movement, which is why the second case needs its
                // "frames" step twice.
                movingFromMs_.reset();
                waits_.clear();
                break;
            case PlayerKind::startPlayer:
                hasPlayer_ = true;
                // Stores the new generation and keeps the replaced one for "stale fail".
                previousPlayerGeneration_ = std::exchange(playerGeneration_, effect.generation);
                transcript_.push_back(at + "start " + effect.text);
                break;
            case PlayerKind::restartFromStart:
                transcript_.push_back(at + "restart");
                break;
            case PlayerKind::scheduleFrameCheck:
            case PlayerKind::scheduleRetry:
                // Rounded, because a product that lands just below a whole number would lose a
                // millisecond in the cast.
                waits_.push_back({nowMs_ + static_cast<int>(std::lround(effect.delay.timeInterval() * 1000)),
                                  effect.kind == PlayerKind::scheduleRetry, effect.generation});
                break;
            case PlayerKind::logDebug:
                transcript_.push_back(at + "debug: " + effect.text);
                break;
            case PlayerKind::logDefault:
                transcript_.push_back(at + "default: " + effect.text);
                break;
            case PlayerKind::logError:
                transcript_.push_back(at + "error: " + effect.text);
                break;
            }
        }
    }

    HeadphoneArtworkPlayerStateMachine machine_;
    int nowMs_ = 0;
    bool presented_ = false;
    bool hasPlayer_ = false;
    std::uint64_t playerGeneration_ = 0;
    std::uint64_t previousPlayerGeneration_ = 0;
    std::optional<int> movingFromMs_;
    std::vector<Wait> waits_;
    std::vector<std::string> transcript_;
};

struct PlayerCase {
    const char* name;
    std::vector<PlayerStep> steps;
    int untilMs;
    std::vector<std::string> transcript;
    // The machine's terminal outcome once the clock has reached untilMs; empty where the case
    // leaves it without one.
    std::optional<std::string> outcome;
};

// The level before the colon is added by PlayerHost according to the kind of effect, so these
// texts check the log level too.
const std::string started = "debug: headphone artwork playback started";
const std::string moving = "debug: headphone artwork playback produced a moving frame";
const std::string recovery = "default: headphone artwork playback recovery scheduled; attempt=1";
const std::string gaveUp = "error: headphone artwork playback failed after bounded recovery";

std::vector<PlayerCase> playerCases() {
    // The timeout case adds up as 60 checks of 100 ms = 6000, a retry 300 ms later at 6300, and 60
    // more checks to 12300. In the first case nothing happens from 900 to 20000, which shows that
    // the checks stop once a frame has moved. Giving up at 1300 does not last: after hide and
    // show, the failure at 2600 is retried at 2900.
    return {
        {"plays on screen, is watched until a frame moves and loops at each end",
         {{0, "video a"}, {500, "show"}, {730, "frames"}, {900, "end"}, {1000, "stale fail"}},
         20000,
         {"500 start a", "500 " + started, "800 " + moving, "900 restart"},
         std::nullopt},
        {"waits off screen, and leaving the screen releases the player until it comes back",
         {{0, "video a"}, {0, "show"}, {50, "frames"}, {300, "hide"}, {400, "show"}, {400, "frames"}},
         1000,
         {"0 start a", "0 " + started, "100 " + moving, "300 release", "400 start a", "400 " + started,
          "500 " + moving},
         std::nullopt},
        {"no moving frame in 60 checks is a timeout, retried once 0.3 s later, then given up",
         {{0, "show"}, {0, "video a"}},
         60000,
         {"0 start a", "0 " + started, "6000 " + recovery, "6000 release", "6300 start a", "6300 " + started,
          "12300 " + gaveUp, "12300 release"},
         "failed: playback timeout"},
        {"after giving up, coming back on screen allows a start and a retry again",
         {{0, "show"}, {0, "video a"}, {1000, "fail"}, {1300, "fail"}, {2000, "hide"}, {2500, "show"}, {2600, "fail"}},
         2950,
         {"0 start a", "0 " + started, "1000 " + recovery, "1000 release", "1300 start a", "1300 " + started,
          "1300 " + gaveUp, "1300 release", "2500 start a", "2500 " + started, "2600 " + recovery, "2600 release",
          "2900 start a", "2900 " + started},
         std::nullopt},
        {"leaving the screen while a retry waits cancels it; coming back starts at once",
         {{0, "show"}, {0, "video a"}, {1000, "fail"}, {1100, "hide"}, {2000, "show"}},
         2100,
         {"0 start a", "0 " + started, "1000 " + recovery, "1000 release", "1100 release", "2000 start a",
          "2000 " + started},
         std::nullopt},
        {"the same video changes nothing; another restarts afresh; dismantling forgets it",
         {{0, "show"}, {0, "video a"}, {10, "frames"}, {200, "video a"}, {300, "video b"}, {400, "dismantle"}},
         1000,
         {"0 start a", "0 " + started, "100 " + moving, "300 release", "300 start b", "300 " + started, "400 release"},
         "stopped"},
        {"a failure of the player before a new start does nothing",
         {{0, "show"}, {0, "video a"}, {100, "video b"}, {150, "stale fail"}, {160, "frames"}},
         400,
         {"0 start a", "0 " + started, "100 release", "100 start b", "100 " + started, "200 " + moving},
         std::nullopt},
    };
}

// A case's name without its spaces and punctuation: the test's name, and what a test list prints of it.
std::string lettersOf(const PlayerCase& playerCase) {
    std::string name;
    for (const char* letter = playerCase.name; *letter != '\0'; ++letter) {
        // The cast is needed because isalnum is undefined for negative char values. GoogleTest
        // does not accept spaces or punctuation in the names of parameterized tests.
        if (std::isalnum(static_cast<unsigned char>(*letter))) name += *letter;
    }
    return name;
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlayerCase.
void PrintTo(const PlayerCase& playerCase, std::ostream* stream) {
    *stream << lettersOf(playerCase);
}

class HeadphoneArtworkPlayerTable : public testing::TestWithParam<PlayerCase> {};

TEST_P(HeadphoneArtworkPlayerTable, RunsAsTheHostSees) {
    const PlayerCase& c = GetParam();
    PlayerHost host;
    // Compares the whole transcript, so an extra or misplaced entry fails as well as a missing
    // one.
    EXPECT_EQ(host.run(c.steps, c.untilMs), c.transcript);
    EXPECT_EQ(host.machine().terminalOutcome(), c.outcome);
}

// Names must be unique within the suite, so two cases may not differ in spaces and punctuation
// alone.
INSTANTIATE_TEST_SUITE_P(Cases, HeadphoneArtworkPlayerTable, testing::ValuesIn(playerCases()),
                         [](const testing::TestParamInfo<PlayerCase>& caseInfo) { return lettersOf(caseInfo.param); });

TEST(HeadphoneArtworkPlayerStateMachineTest, AFailureFoundOffScreenIsNotRetried) {
    HeadphoneArtworkPlayerStateMachine machine;
    machine.configure("a", true);
    // The current generation makes this a failure of the live player; the final false says it is
    // off screen, and that alone rules out the retry.
    const HeadphoneArtworkPlayerEffects effects = machine.failed(machine.generation(), "broken", false);
    // Fatal on mismatch, because the next lines index into the effects.
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].kind, PlayerKind::logError);
    EXPECT_EQ(effects[1].kind, PlayerKind::releasePlayer);
    EXPECT_EQ(machine.terminalOutcome(), "failed: broken");
    EXPECT_EQ(machine.scheduledRetryCount(), 0);
}

TEST(HeadphoneArtworkPlayerStateMachineTest, DismantlingForgetsTheVideoAndTheRetryCount) {
    HeadphoneArtworkPlayerStateMachine machine;
    machine.configure("a", true);
    // On screen the first failure schedules a retry, so there is a count for dismantle to clear.
    machine.failed(machine.generation(), "broken", true);
    EXPECT_EQ(machine.scheduledRetryCount(), 1);
    machine.dismantle();
    EXPECT_EQ(machine.representedURL(), std::nullopt);
    EXPECT_EQ(machine.scheduledRetryCount(), 0);
    EXPECT_FALSE(machine.hasPlayer());
    // Once stopped, nothing starts it again.
    EXPECT_TRUE(machine.reconcile(true).empty());
}

}  // namespace
}  // namespace nimbrel
