/*
 * Checks equality of the HUD's content payloads field by field, then the values derived from
 * headset battery levels and calendar events. Sample functions supply one filled payload of each
 * kind, and small helpers copy a sample, change one field and pair it with the original for a
 * parameterised test. A field missing from a comparison thus shows up as one named failing row.
 * Equality follows floating-point rules for numbers and canonical equivalence for text, so it is
 * not a comparison of bytes.
 */
#include "core/events/HUDContent.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"
#include "tests/support/NonFiniteValues.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

using testing_support::nan;

// One sample value of each payload; the equality table changes one field at a time.
VolumeContent sampleVolume() {
    return {.level = 0.5, .isMuted = false, .deviceName = "Speakers"};
}
PowerContent samplePower() {
    // The flags for AC power, charging and low power mode keep their defaults. The rows that set
    // them to true differ from this sample only as long as those defaults are false.
    return {.changeKind = PowerContent::ChangeKind::lowBattery, .batteryPercent = 10};
}
ConnectivityContent sampleConnectivity() {
    // The expensive and constrained flags are left at their defaults, which the rows below
    // likewise expect to be false.
    return {.isOnline = true, .interface = ConnectivityContent::InterfaceClass::wifi};
}
TimerContent sampleTimer() {
    // The remaining time has to be present here, because one row tests equality by clearing it.
    return {.phase = TimerContent::Phase::running, .total = Duration::seconds(60), .remaining = Duration::seconds(30)};
}
MediaContent sampleMedia() {
    // Every optional that a row clears, such as the album, the duration and the favourite flag,
    // must hold a value here. Clearing one that is already empty would leave both sides equal and
    // fail the row.
    return {.provider = MediaContent::Provider::spotify,
            .state = MediaContent::PlayerState::playing,
            .title = "Song",
            .artist = "Band",
            .album = "Record",
            .positionSeconds = 12,
            .durationSeconds = 200,
            .trackKey = "spotify:1",
            .shuffleEnabled = false,
            .isFavorited = true};
}
CalendarContent sampleCalendar() {
    // Dates are given as plain numbers of seconds, so {600} and {1800} lie twenty minutes apart.
    // The all-day flag keeps its default because a row switches it on.
    return {.eventIdentifier = "E1",
            .title = "Standup",
            .startDate = {600},
            .endDate = {1800},
            .joinURLString = "https://meet.test/a",
            .calendarColorHex = "#FF0000",
            .location = "Room",
            .calendarName = "Work"};
}
BluetoothAudioContent sampleHeadset() {
    // The levels are passed in the order single, left, right and case. This sample has no single
    // level, and its case level of 50 becomes 49 in the row that checks it.
    return {.deviceName = "Buds",
            .connectionState = BluetoothAudioContent::ConnectionState::connected,
            .symbolName = "earbuds",
            .battery = BluetoothBatteryLevels(std::nullopt, 80, 70, 50)};
}
TaskItem sampleTask() {
    // The due value is an instant here, but the field also accepts a calendar day, and the rows
    // below use both forms.
    return {.id = "T1", .title = "Write", .due = WallInstant::referenceDate(), .listName = "Home", .tag = "x"};
}
TaskContent sampleTasks() {
    // The highlight must be set, since several rows write through it with -> and would otherwise
    // dereference an empty optional.
    return {.todayCount = 3, .overdueCount = 1, .highlight = sampleTask()};
}
FocusContent sampleFocus() {
    return {.kind = FocusContent::Kind::work, .name = "Work", .symbolName = "briefcase", .isActive = true};
}
MessageContent sampleMessage() {
    return {.title = "Hello", .detail = "World", .symbolName = "star"};
}

// Takes the payload by value, so the change touches a copy and the caller's sample stays as it
// was. Callers that pass a lambda must name the payload type, because it cannot be deduced from a
// lambda for a std::function parameter.
template <typename Payload>
HUDContent changed(Payload payload, const std::function<void(Payload&)>& change) {
    change(payload);
    return payload;
}

struct ContentPair {
    const char* name;
    HUDContent lhs;
    HUDContent rhs;
    bool equal;
};

class HUDContentEquality : public testing::TestWithParam<ContentPair> {};

// Compares in both directions, because a comparison that looks at an optional on one side only
// could give different answers when the operands are swapped.
TEST_P(HUDContentEquality, ComparesCaseAndEveryField) {
    EXPECT_EQ(GetParam().lhs == GetParam().rhs, GetParam().equal);
    EXPECT_EQ(GetParam().rhs == GetParam().lhs, GetParam().equal);
}

// Builds a row that must compare unequal, with the untouched base on the left and its changed copy
// on the right. Since the two differ only by that change, the row fails if equality ignores the
// field. When a payload gains a field, it needs a row of its own here, as nothing else would
// notice that it is not compared.
template <typename Payload>
ContentPair differs(const char* name, Payload base, const std::function<void(Payload&)>& change) {
    return {name, base, changed(base, change), false};
}

// Some rows go beyond a plain change of value. The timer total grows by one attosecond, which a
// comparison in rounded seconds would miss. The due date of 11'323 days after 1970-01-01 is the
// day 2001-01-01, held as a calendar day where the sample holds an instant, so the kind of due
// value counts too. The last two rows expect equality although the stored bits differ.
INSTANTIATE_TEST_SUITE_P(
    Pairs, HUDContentEquality,
    testing::Values(
        ContentPair{"sameValues", sampleMedia(), sampleMedia(), true},
        ContentPair{"differentCases", sampleVolume(), samplePower(), false},
        differs<VolumeContent>("volumeLevelAbsent", sampleVolume(), [](auto& c) { c.level.reset(); }),
        differs<VolumeContent>("volumeMuted", sampleVolume(), [](auto& c) { c.isMuted = true; }),
        differs<VolumeContent>("volumeDevice", sampleVolume(), [](auto& c) { c.deviceName = "Headphones"; }),
        differs<PowerContent>("powerChange", samplePower(),
                              [](auto& c) { c.changeKind = PowerContent::ChangeKind::fullyCharged; }),
        differs<PowerContent>("powerAC", samplePower(), [](auto& c) { c.isOnACPower = true; }),
        differs<PowerContent>("powerCharging", samplePower(), [](auto& c) { c.isCharging = true; }),
        differs<PowerContent>("powerPercentAbsent", samplePower(), [](auto& c) { c.batteryPercent.reset(); }),
        differs<PowerContent>("powerLowPowerMode", samplePower(), [](auto& c) { c.isLowPowerModeOn = true; }),
        differs<ConnectivityContent>("netOnline", sampleConnectivity(), [](auto& c) { c.isOnline = false; }),
        differs<ConnectivityContent>("netInterface", sampleConnectivity(),
                                     [](auto& c) { c.interface = ConnectivityContent::InterfaceClass::wired; }),
        differs<ConnectivityContent>("netExpensive", sampleConnectivity(), [](auto& c) { c.isExpensive = true; }),
        differs<ConnectivityContent>("netConstrained", sampleConnectivity(), [](auto& c) { c.isConstrained = true; }),
        differs<TimerContent>("timerPhase", sampleTimer(), [](auto& c) { c.phase = TimerContent::Phase::paused; }),
        differs<TimerContent>("timerTotal", sampleTimer(), [](auto& c) { c.total += Duration::fromAttoseconds(1); }),
        differs<TimerContent>("timerRemainingAbsent", sampleTimer(), [](auto& c) { c.remaining.reset(); }),
        differs<MediaContent>("mediaProvider", sampleMedia(),
                              [](auto& c) { c.provider = MediaContent::Provider::otherPlayers; }),
        differs<MediaContent>("mediaState", sampleMedia(),
                              [](auto& c) { c.state = MediaContent::PlayerState::paused; }),
        differs<MediaContent>("mediaTitle", sampleMedia(), [](auto& c) { c.title = "Other"; }),
        differs<MediaContent>("mediaArtist", sampleMedia(), [](auto& c) { c.artist = "Other"; }),
        differs<MediaContent>("mediaAlbumAbsent", sampleMedia(), [](auto& c) { c.album.reset(); }),
        differs<MediaContent>("mediaPosition", sampleMedia(), [](auto& c) { c.positionSeconds = 13; }),
        differs<MediaContent>("mediaPositionNaN", sampleMedia(), [](auto& c) { c.positionSeconds = nan; }),
        differs<MediaContent>("mediaDurationAbsent", sampleMedia(), [](auto& c) { c.durationSeconds.reset(); }),
        differs<MediaContent>("mediaTrackKey", sampleMedia(), [](auto& c) { c.trackKey = "spotify:2"; }),
        differs<MediaContent>("mediaShuffle", sampleMedia(), [](auto& c) { c.shuffleEnabled = true; }),
        differs<MediaContent>("mediaFavoriteAbsent", sampleMedia(), [](auto& c) { c.isFavorited.reset(); }),
        differs<CalendarContent>("calendarIdentifierAbsent", sampleCalendar(),
                                 [](auto& c) { c.eventIdentifier.reset(); }),
        differs<CalendarContent>("calendarTitle", sampleCalendar(), [](auto& c) { c.title = "Retro"; }),
        differs<CalendarContent>("calendarStart", sampleCalendar(), [](auto& c) { c.startDate = {601}; }),
        differs<CalendarContent>("calendarEnd", sampleCalendar(), [](auto& c) { c.endDate = {1801}; }),
        differs<CalendarContent>("calendarAllDay", sampleCalendar(), [](auto& c) { c.isAllDay = true; }),
        differs<CalendarContent>("calendarJoinLink", sampleCalendar(),
                                 [](auto& c) { c.joinURLString = "https://meet.test/b"; }),
        differs<CalendarContent>("calendarColour", sampleCalendar(), [](auto& c) { c.calendarColorHex = "#00FF00"; }),
        differs<CalendarContent>("calendarLocationAbsent", sampleCalendar(), [](auto& c) { c.location.reset(); }),
        differs<CalendarContent>("calendarName", sampleCalendar(), [](auto& c) { c.calendarName = "Home"; }),
        differs<BluetoothAudioContent>("headsetName", sampleHeadset(), [](auto& c) { c.deviceName = "Other"; }),
        differs<BluetoothAudioContent>("headsetState", sampleHeadset(),
                                       [](auto& c) {
                                           // Only the state changes. The battery levels stay at
                                           // 80, 70 and 50, as the two fields are compared
                                           // independently.
                                           c.connectionState = BluetoothAudioContent::ConnectionState::lowBattery;
                                       }),
        differs<BluetoothAudioContent>("headsetSymbol", sampleHeadset(), [](auto& c) { c.symbolName = "headphones"; }),
        differs<BluetoothAudioContent>("headsetCaseLevel", sampleHeadset(),
                                       [](auto& c) { c.battery = BluetoothBatteryLevels(std::nullopt, 80, 70, 49); }),
        differs<TaskContent>("tasksToday", sampleTasks(), [](auto& c) { c.todayCount = 4; }),
        differs<TaskContent>("tasksOverdue", sampleTasks(), [](auto& c) { c.overdueCount = 0; }),
        differs<TaskContent>("tasksHighlightAbsent", sampleTasks(), [](auto& c) { c.highlight.reset(); }),
        differs<TaskContent>("taskId", sampleTasks(), [](auto& c) { c.highlight->id = "T2"; }),
        differs<TaskContent>("taskTitle", sampleTasks(), [](auto& c) { c.highlight->title = "Read"; }),
        differs<TaskContent>("taskDue", sampleTasks(),
                             [](auto& c) { c.highlight->due = WallInstant::referenceDate() + Duration::seconds(1); }),
        differs<TaskContent>("taskDueDate", sampleTasks(),
                             [](auto& c) { c.highlight->due = std::chrono::local_days(std::chrono::days(11'323)); }),
        differs<TaskContent>("taskList", sampleTasks(), [](auto& c) { c.highlight->listName = "Office"; }),
        differs<TaskContent>("taskTagAbsent", sampleTasks(), [](auto& c) { c.highlight->tag.reset(); }),
        differs<FocusContent>("focusKind", sampleFocus(), [](auto& c) { c.kind = FocusContent::Kind::personal; }),
        differs<FocusContent>("focusName", sampleFocus(), [](auto& c) { c.name = "Deep Work"; }),
        differs<FocusContent>("focusSymbol", sampleFocus(), [](auto& c) { c.symbolName = "moon"; }),
        differs<FocusContent>("focusActive", sampleFocus(), [](auto& c) { c.isActive = false; }),
        differs<MessageContent>("messageTitle", sampleMessage(), [](auto& c) { c.title = "Bye"; }),
        differs<MessageContent>("messageDetailAbsent", sampleMessage(), [](auto& c) { c.detail.reset(); }),
        differs<MessageContent>("messageSymbol", sampleMessage(), [](auto& c) { c.symbolName = "bell"; }),
        ContentPair{"textsInOtherNormalisation",
                    changed<MessageContent>(sampleMessage(),
                                            [](auto& c) {
                                                // The left side uses single composed characters,
                                                // U+00E9 in the title and U+00C5 in the detail.
                                                c.title = "Caf\u00E9";
                                                c.detail = "\u00C5";
                                            }),
                    changed<MessageContent>(sampleMessage(),
                                            [](auto& c) {
                                                // The right side spells the same letters as a base
                                                // letter plus a combining mark, "e" with U+0301 and
                                                // "A" with U+030A. The detail is optional, so the
                                                // text comparison must also reach inside an optional
                                                // and not fall back to comparing bytes there.
                                                c.title = "Cafe\u0301";
                                                c.detail = "A\u030A";
                                            }),
                    true},
        ContentPair{"zeroAndNegativeZero",
                    changed<MediaContent>(sampleMedia(), [](auto& c) { c.positionSeconds = 0.0; }),
                    changed<MediaContent>(sampleMedia(), [](auto& c) { c.positionSeconds = -0.0; }), true}),
    testing_support::CaseName());

// The same object stands on both sides, so this also rules out a shortcut that treats identical
// addresses as equal. Code that looks for changes by comparing contents will see a NaN position as
// changed each time.
TEST(HUDContentEquality, NaNPositionIsNotEqualToItself) {
    MediaContent media = sampleMedia();
    media.positionSeconds = nan;
    const HUDContent content = media;
    EXPECT_FALSE(content == content);
}

// The accepted range is 0 to 100 with both ends included. Values outside it are dropped and not
// clamped: 101 becomes absent and not 100, and -1 becomes absent and not 0.
TEST(BluetoothBatteryLevels, KeepsOnlyPercentagesWithinRange) {
    const BluetoothBatteryLevels levels(101, -1, 100, 0);
    EXPECT_EQ(levels.single(), std::nullopt);
    EXPECT_EQ(levels.left(), std::nullopt);
    EXPECT_EQ(levels.right(), 100);
    EXPECT_EQ(levels.caseLevel(), 0);
}

// The minimum covers the single, left and right levels but leaves out the case. Levels 40 and 35
// with a case at 5 therefore give 35, and a case level alone gives no minimum although a value is
// present. In the last row 200, -5 and 101 are all dropped on construction, so it behaves like the
// empty one.
TEST(BluetoothBatteryLevels, DerivedValues) {
    const struct {
        BluetoothBatteryLevels levels;
        bool hasAnyValue;
        std::optional<int> minimumDevicePercent;
    } rows[] = {
        {BluetoothBatteryLevels(std::nullopt, 40, 35, 5), true, 35},
        {BluetoothBatteryLevels(std::nullopt, std::nullopt, std::nullopt, 20), true, std::nullopt},
        {BluetoothBatteryLevels(60, std::nullopt, std::nullopt, std::nullopt), true, 60},
        {BluetoothBatteryLevels(90, 30, std::nullopt, std::nullopt), true, 30},
        {BluetoothBatteryLevels(), false, std::nullopt},
        {BluetoothBatteryLevels(200, -5, std::nullopt, 101), false, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.levels.hasAnyValue(), row.hasAnyValue);
        EXPECT_EQ(row.levels.minimumDevicePercent(), row.minimumDevicePercent);
    }
}

// The id joins the identifier, the start and the end with "|", and the title stands in only when
// the identifier is absent. An empty identifier counts as present, which gives "|600.0|1800.0".
// Whole numbers keep one decimal, large ones such as 787000000.125 are written without an
// exponent, and negative zero keeps its sign, so a change of number formatting would change the
// ids.
TEST(CalendarContent, IdentityJoinsIdentifierOrTitleWithBothInstants) {
    const struct {
        std::optional<std::string> eventIdentifier;
        double start;
        double end;
        const char* id;
    } rows[] = {
        {std::nullopt, 600, 1800, "Standup|600.0|1800.0"},
        {"E-7", 600, 1800, "E-7|600.0|1800.0"},
        {"", 600, 1800, "|600.0|1800.0"},
        {std::nullopt, -1800, 2.5, "Standup|-1800.0|2.5"},
        {std::nullopt, 0.1, 787000000.125, "Standup|0.1|787000000.125"},
        {std::nullopt, -0.0, 60, "Standup|-0.0|60.0"},
    };
    for (const auto& row : rows) {
        // The title is the same in all rows, so an id starting with "Standup" shows that the
        // fallback was used.
        const CalendarContent event{.eventIdentifier = row.eventIdentifier,
                                    .title = "Standup",
                                    .startDate = {row.start},
                                    .endDate = {row.end}};
        EXPECT_EQ(event.id(), row.id);
    }
}

}  // namespace
}  // namespace nimbrel
