// The alert-cue service over a recording cue client: its table of intents and sounds, and the rules of
// playing one cue at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/SystemSoundService.h"
#include "tests/support/RecordingSoundCueClient.h"

namespace nimbrel {
namespace {

using Intent = SystemSoundService::Intent;
using Calls = std::vector<std::string>;

TEST(SystemSoundServiceTable, EveryIntentHasItsRawValueAndACueOfTheProgram) {
    const std::vector<std::string_view> rawValues{"lowBattery", "sleepFocus", "calendarEvent", "hourlyChime"};
    ASSERT_EQ(SystemSoundService::allIntents.size(), rawValues.size());
    for (std::size_t index = 0; index < rawValues.size(); ++index) {
        const Intent intent = SystemSoundService::allIntents[index];
        EXPECT_EQ(SystemSoundService::rawValue(intent), rawValues[index]);
        EXPECT_EQ(SystemSoundService::intent(rawValues[index]), intent);
        EXPECT_TRUE(SoundCueClient::isKnownCue(SystemSoundService::soundName(intent))) << rawValues[index];
    }
    EXPECT_EQ(SystemSoundService::intent("LowBattery"), std::nullopt);
    EXPECT_EQ(SystemSoundService::intent(""), std::nullopt);
}

class SystemSoundServiceTest : public ::testing::Test {
protected:
    testing_support::RecordingSoundCueClient cues;
    SystemSoundService service{cues};
};

TEST_F(SystemSoundServiceTest, EachCueStopsTheCurrentOneAndBecomesCurrent) {
    EXPECT_TRUE(service.isEnabled());
    EXPECT_EQ(service.currentSound(), std::nullopt);

    service.emit(Intent::lowBattery);
    EXPECT_EQ(cues.calls, (Calls{"play falling-pair 0.6"})) << "nothing to stop before the first";
    EXPECT_EQ(service.currentSound(), "falling-pair");

    service.emit(Intent::sleepFocus);
    EXPECT_EQ(cues.calls, (Calls{"play falling-pair 0.6", "stop", "play soft-hum 0.6"}));
    EXPECT_EQ(service.currentSound(), "soft-hum");
}

TEST_F(SystemSoundServiceTest, ASoundThatCannotBeFoundOnlyClearsTheCurrentOne) {
    service.emit(Intent::hourlyChime);
    cues.missing.insert("bright-bell");

    service.emit(Intent::calendarEvent);
    EXPECT_EQ(service.currentSound(), std::nullopt);

    cues.calls.clear();
    service.emit(Intent::hourlyChime);
    EXPECT_EQ(cues.calls, (Calls{"play glass-tick 0.6"})) << "no current sound, nothing stopped";
    EXPECT_EQ(service.currentSound(), "glass-tick");
}

// Playing asks whether the service is enabled; emitting leaves that to its callers.
TEST_F(SystemSoundServiceTest, PlayFollowsIsEnabledAndEmitDoesNot) {
    service.setEnabled(false);
    service.play(Intent::sleepFocus);
    EXPECT_TRUE(cues.calls.empty());

    service.emit(Intent::sleepFocus);
    EXPECT_EQ(service.currentSound(), "soft-hum");

    service.setEnabled(true);
    service.play(Intent::lowBattery);
    EXPECT_EQ(service.currentSound(), "falling-pair");
}

}  // namespace
}  // namespace nimbrel
