// The program's cue player over a recording cue client: its table of cues, sounds and volumes, and the
// rules of playing one sound at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/SystemSoundService.h"
#include "tests/support/RecordingSoundCueClient.h"

namespace nimbrel {
namespace {

using Intent = SystemSoundService::Intent;
using Calls = std::vector<std::string>;

// Drives SystemSoundService over a recording client that writes down each play with its volume and
// each stop, so the tests compare call logs as well as the sound the service holds as current. A
// table pairs the service's list of intents with the expected raw value and call, in the list's
// own order. The fixture's tests then run sequences on one service, since what a call does depends
// on the cue left current by the call before: a current cue is stopped before the next one plays.
// Intents and feedback cues go through the same client and share that state.
TEST(SystemSoundServiceTable, EveryIntentHasItsRawValueAndPlaysItsCueAtItsVolume) {
    struct Row {
        std::string_view rawValue;
        std::string call;
    };
    // The calendar's cues sound as the calendar source plays them, whoever asks.
    const std::vector<Row> rows{{"lowBattery", "play falling-pair 0.6"},
                                {"sleepFocus", "play soft-hum 0.6"},
                                {"calendarEvent", "play bright-bell 0.4"},
                                {"hourlyChime", "play glass-tick 0.2"}};
    // A mismatch ends the test before allIntents is indexed by row number; an intent added without
    // a row fails here too.
    ASSERT_EQ(SystemSoundService::allIntents.size(), rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        SCOPED_TRACE(rows[index].rawValue);
        const Intent intent = SystemSoundService::allIntents[index];
        EXPECT_EQ(SystemSoundService::rawValue(intent), rows[index].rawValue);
        EXPECT_EQ(SystemSoundService::intent(rows[index].rawValue), intent);
        EXPECT_TRUE(SoundCueClient::isKnownCue(SystemSoundService::soundName(intent)));
        // A fresh client and service per row start with no current cue, so the log holds the play
        // alone, without a stop in front of it.
        testing_support::RecordingSoundCueClient cues;
        SystemSoundService(cues).emit(intent);
        EXPECT_EQ(cues.calls, Calls{rows[index].call});
    }
    // The lookup is case-sensitive and gives nullopt for text that names no intent.
    EXPECT_EQ(SystemSoundService::intent("LowBattery"), std::nullopt);
    EXPECT_EQ(SystemSoundService::intent("lock"), std::nullopt) << "a feedback cue is no intent";
    EXPECT_EQ(SystemSoundService::intent(""), std::nullopt);
}

// The client comes before the service because the service is constructed over it. Each test gets a
// new pair, so no cue carries over.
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
    // The calendar event's cue can no longer be found, while the hourly chime's still can and
    // shows the recovery below.
    cues.missing.insert("bright-bell");

    service.emit(Intent::calendarEvent);
    EXPECT_EQ(service.currentSound(), std::nullopt);

    // Clearing the log leaves the service's state alone, so a stop in the next log would mean it
    // still held a cue.
    cues.calls.clear();
    service.emit(Intent::hourlyChime);
    EXPECT_EQ(cues.calls, (Calls{"play glass-tick 0.2"})) << "no current sound, nothing stopped";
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

// Alert and feedback cues share the one sound: each stops the other, and a stop asked for one kind of
// cue leaves the other playing.
TEST_F(SystemSoundServiceTest, AlertAndFeedbackCuesPlayOneAtATimeAndEachStopsOnlyItsOwn) {
    service.emit(Intent::lowBattery);
    service.play(FeedbackSoundCue::lock);
    EXPECT_EQ(cues.calls, (Calls{"play falling-pair 0.6", "stop", "play lock 0.3"}));
    service.stop({Intent::calendarEvent, Intent::hourlyChime});
    service.emit(Intent::calendarEvent);
    // A stop without arguments concerns feedback cues and bright-bell belongs to an intent, so
    // neither this call nor the list without calendarEvent adds a stop to the log.
    service.stop();
    service.stop({Intent::hourlyChime});
    EXPECT_EQ(cues.calls, (Calls{"play falling-pair 0.6", "stop", "play lock 0.3", "stop", "play bright-bell 0.4"}))
        << "neither the feedback stop nor another intent's stops the calendar's cue";
    EXPECT_EQ(service.currentSound(), "bright-bell");

    // This list contains the intent that is playing, so it records a stop and clears the current
    // cue; welcome then plays with no second stop in front of it.
    service.stop({Intent::calendarEvent, Intent::hourlyChime});
    service.play(FeedbackSoundCue::welcome);
    service.stop();
    EXPECT_EQ(cues.calls, (Calls{"play falling-pair 0.6", "stop", "play lock 0.3", "stop", "play bright-bell 0.4",
                                 "stop", "play welcome 0.3", "stop"}));
    EXPECT_EQ(service.currentSound(), std::nullopt);
}

// Fallbacks keep the feedback volume: glass-tick is tried at 0.3 here, against 0.2 as the hourly
// chime. The attempt at unlock is in the log too, because the recorder also notes plays of missing
// cues.
TEST_F(SystemSoundServiceTest, AMissingFeedbackCuePlaysItsFallbackAndWithoutEitherNothing) {
    cues.missing = {"unlock"};
    service.play(FeedbackSoundCue::unlock);
    EXPECT_EQ(service.currentSound(), "glass-tick");
    EXPECT_EQ(cues.calls, (Calls{"play unlock 0.3", "play glass-tick 0.3"}));

    // Both welcome and its fallback are missing now: the glass-tick that was current is given up
    // and nothing replaces it, though the last log entry shows the fallback was tried.
    cues.missing = {"welcome", "bright-bell"};
    service.play(FeedbackSoundCue::welcome);
    EXPECT_EQ(service.currentSound(), std::nullopt);
    EXPECT_EQ(cues.calls.back(), "play bright-bell 0.3");
}

}  // namespace
}  // namespace nimbrel
