/*
 * Pins the colour that each kind of event content gets and the colour behind each accent choice.
 * The tint table wraps every content value in an event, passes its address to the tint function
 * and compares the result with a design token. The accent test hands the same system colour to
 * each choice, to show which of them follow it.
 */
#include "app/design/DesignTokens.h"

#include <gtest/gtest.h>

#include <string>

#include "app/design/AccentColor.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;

PowerContent power(PowerContent::ChangeKind change, bool charging) {
    PowerContent content;
    content.changeKind = change;
    content.isCharging = charging;
    return content;
}

TimerContent timer(TimerContent::Phase phase) {
    TimerContent content;
    content.phase = phase;
    return content;
}

// Each row pairs a kind with a payload, and the expected colour follows from the payload's state.
// Payloads written as {} rely on the defaults of their type: a default ConnectivityContent counts
// as offline and a default FocusContent as inactive.
TEST(DesignTokensTintTest, ContentAloneDecidesTheTint) {
    ConnectivityContent online;
    online.isOnline = true;
    BluetoothAudioContent lowHeadset;
    lowHeadset.connectionState = BluetoothAudioContent::ConnectionState::lowBattery;
    // One overdue task is enough for the error tint, whatever todayCount says. The dueToday value
    // has more tasks, 9 against 4, but none overdue, and stays in the primary text colour.
    TaskContent overdue;
    overdue.todayCount = 4;
    overdue.overdueCount = 1;
    TaskContent dueToday;
    dueToday.todayCount = 9;
    FocusContent activeFocus;
    activeFocus.isActive = true;

    struct Case {
        std::string name;
        HUDKind kind;
        HUDContent content;
        RGBAColor expected;
    };
    // The order of the rules shows in the power rows. A low battery change gives the error tint
    // even though isCharging is true, while the same flag with a charging change gives the charge
    // tint. A timer keeps one tint while running, paused or cancelled, and changes it when
    // finished.
    const Case cases[] = {
        {"volume", HUDKind::volume, VolumeContent{}, DesignTokens::textPrimary},
        {"low battery while charging", HUDKind::power, power(PowerContent::ChangeKind::lowBattery, true),
         DesignTokens::tintError},
        {"charging", HUDKind::power, power(PowerContent::ChangeKind::chargingStateChanged, true),
         DesignTokens::tintCharge},
        {"on battery", HUDKind::power, power(PowerContent::ChangeKind::sourceChanged, false),
         DesignTokens::textPrimary},
        {"online", HUDKind::connectivity, online, DesignTokens::textPrimary},
        {"offline", HUDKind::connectivity, ConnectivityContent{}, DesignTokens::textSecondary},
        {"timer running", HUDKind::timer, timer(TimerContent::Phase::running), DesignTokens::tintTimer},
        {"timer paused", HUDKind::timer, timer(TimerContent::Phase::paused), DesignTokens::tintTimer},
        {"timer cancelled", HUDKind::timer, timer(TimerContent::Phase::cancelled), DesignTokens::tintTimer},
        {"timer finished", HUDKind::timer, timer(TimerContent::Phase::finished), DesignTokens::tintError},
        {"media", HUDKind::media, MediaContent{}, DesignTokens::textPrimary},
        {"calendar", HUDKind::calendar, CalendarContent{}, DesignTokens::tintTimer},
        {"headset connected", HUDKind::audioActivity, BluetoothAudioContent{}, DesignTokens::textPrimary},
        {"headset low", HUDKind::audioActivity, lowHeadset, DesignTokens::tintError},
        {"tasks overdue", HUDKind::tasks, overdue, DesignTokens::tintError},
        {"tasks due today only", HUDKind::tasks, dueToday, DesignTokens::textPrimary},
        {"focus on", HUDKind::focus, activeFocus, DesignTokens::tintFocus},
        {"focus off", HUDKind::focus, FocusContent{}, DesignTokens::textSecondary},
        {"message", HUDKind::appMessage, MessageContent{}, DesignTokens::textPrimary},
        // The kind plays no part: a timer payload under another kind is still tinted as a timer.
        {"kind ignored", HUDKind::appMessage, timer(TimerContent::Phase::finished), DesignTokens::tintError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The event is a named local because tint takes a pointer, which must stay valid during
        // the call.
        const HUDEvent event = EventBuilder{.kind = c.kind, .content = c.content}.build();
        EXPECT_EQ(DesignTokens::tint(&event), c.expected);
    }
    // A null event is valid input and gives the primary text colour.
    EXPECT_EQ(DesignTokens::tint(nullptr), DesignTokens::textPrimary);
}

TEST(AccentColorTest, EachChoiceHasItsColour) {
    const RGBAColor systemAccent = RGBAColor::bytes(10, 132, 255);
    EXPECT_EQ(accentColor(AccentChoice::system, systemAccent), systemAccent);
    EXPECT_EQ(accentColor(AccentChoice::teal, systemAccent), DesignTokens::systemTeal);
    EXPECT_EQ(accentColor(AccentChoice::amber, systemAccent), DesignTokens::systemOrange);
    // The extra parentheses keep the macro from splitting the braced value at its commas.
    EXPECT_EQ(accentColor(AccentChoice::graphite, systemAccent), (RGBAColor{0.85, 0.85, 0.85, 1}));
}

}  // namespace
}  // namespace nimbrel
