/*
 * Checks when feedback sounds and haptic ticks are given and when a setting holds them back.
 * Sounds go from the feedback service through the shared player to a client that records its calls
 * as text, so a test compares the exact calls in order. Haptics are compared by their running
 * counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/FeedbackSoundService.h"
#include "app/services/HapticsService.h"
#include "app/services/SystemSoundService.h"
#include "tests/support/RecordingSoundCueClient.h"

namespace nimbrel {
namespace {

using testing_support::RecordingSoundCueClient;

struct FeedbackSoundTest : ::testing::Test {
    RecordingSoundCueClient cues;
    std::shared_ptr<SystemSoundService> player = std::make_shared<SystemSoundService>(cues);
    FeedbackSoundService sounds{player};
};

TEST_F(FeedbackSoundTest, LockAndUnlockFollowTheSettingWhileTheWelcomeAlwaysPlays) {
    sounds.play(FeedbackSoundCue::lock);
    EXPECT_TRUE(cues.calls.empty());
    sounds.playWelcome();
    EXPECT_EQ(cues.calls, (std::vector<std::string>{"play welcome 0.3"}));

    sounds.setEnabled(true);
    cues.calls.clear();
    sounds.play(FeedbackSoundCue::unlock);
    EXPECT_EQ(player->currentSound(), "unlock");
    // Switching the sounds off stops the one that plays.
    sounds.setEnabled(false);
    // The welcome is still the current sound, so playing the unlock cue stops it first; the last
    // stop comes from switching off.
    EXPECT_EQ(cues.calls, (std::vector<std::string>{"stop", "play unlock 0.3", "stop"}));
    EXPECT_EQ(player->currentSound(), std::nullopt);
}

TEST(HapticsService, OneTickPerSettledExpansionAndNoneWhenSwitchedOff) {
    HapticsService haptics;
    // The first expansion collapses before it settles: only the second ticks.
    haptics.userExpanded();
    haptics.modeChanged(HUDMode::compact());
    haptics.userExpanded();
    haptics.modeChanged(HUDMode::expanded());
    haptics.expansionSettled();
    // The first settling used up the pending expansion, so this one adds no tick.
    haptics.expansionSettled();
    haptics.pointerArrived();
    EXPECT_EQ(haptics.feedbackCount(), 1);
    EXPECT_EQ(haptics.hoverFeedbackCount(), 1);

    haptics.userExpanded();
    // Switching off also drops the pending expansion: settling after the sounds of the setting
    // return gives no late tick.
    haptics.setEnabled(false);
    haptics.expansionSettled();
    haptics.pointerArrived();
    haptics.setEnabled(true);
    haptics.expansionSettled();
    EXPECT_EQ(haptics.feedbackCount(), 1);
    EXPECT_EQ(haptics.hoverFeedbackCount(), 1);
}

}  // namespace
}  // namespace nimbrel
