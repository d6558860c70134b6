/*
 * Checks what the two wings of the peek card show for an event, and which paddings, lip insets and
 * page go with a kind of event. Most tests build a HUDEvent with EventBuilder, pass it to
 * PeekWingPresentation together with a PeekWingInputs, and compare the returned wing field by
 * field. The event holds what was reported, while the inputs hold the hubs' live state and the
 * settings, so some cases give the two different values to show which one wins. The functions are
 * called without an object and the tests share no state, so their order doesn't matter.
 */
#include "app/overlay/PeekWingPresentation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <QDateTime>

#include "app/calendar/CalendarDate.h"
#include "app/design/DesignTokens.h"
#include "app/overlay/PeekCardPresentation.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;
using TrailingKind = PeekTrailingWing::Kind;
using State = BluetoothAudioContent::ConnectionState;

// The rows of the table are filled by position, so a new field belongs at the end and needs a
// default. Put anywhere else, it would shift the values of the existing rows into the wrong
// members.
struct WingCase {
    std::string name;
    HUDContent content;
    TrailingKind kind;
    // Stays empty for the rows that expect bars, a ring or a glyph, which checks that no text
    // comes along with the drawing.
    QString text{};
    // None: the event's own tint.
    std::optional<RGBAColor> tint = DesignTokens::textPrimary;
    // With these defaults the hub is idle and the wing rests on the event alone.
    PeekWingInputs inputs{};
};

TEST(PeekWingPresentationTest, TrailingWingOfEveryContent) {
    // Without this flag a volume gives empty text, though a muted one still reads "Muted". With
    // it, 0.125 is exactly 12.5 percent and reads 13%, where rounding to even would give 12%. A
    // level of 0.005 is half a percent and reads 1%, so a faint volume doesn't look like silence.
    const PeekWingInputs percentages{.showSoundPercentage = true};
    // The timer rows tell the two sources apart by their numbers. The event says 90 s, which would
    // read 1:30, and the hub says 75 s, which reads 1:15. A running hub wins, and an idle one
    // leaves the event's own time.
    const PeekWingInputs liveTimer{.timerPhase = TimerSnapshot::Phase::running,
                                   .timerRemaining = Duration::seconds(75)};
    const MediaContent playing{.state = MediaContent::PlayerState::playing};
    // A row that names no tint expects textPrimary, and std::nullopt expects the event's own.
    // Overdue tasks change only the tint, as the text is 4 in both task rows. The first headset
    // row takes its tint from the 15, which is below the 20 where the ring leaves the error tint.
    // When just the last slot is filled, its 90 is used, and with no level at all the wing falls
    // back to a glyph.
    const WingCase cases[] = {
        {"muted volume always says so", VolumeContent{.level = 0.5, .isMuted = true}, TrailingKind::value, "Muted"},
        {"volume without the percentage is blank text", VolumeContent{.level = 0.5}, TrailingKind::value, ""},
        {"volume percentage rounds halves away from zero", VolumeContent{.level = 0.125}, TrailingKind::value, "13%",
         DesignTokens::textPrimary, percentages},
        {"a tiny volume reads 1%", VolumeContent{.level = 0.005}, TrailingKind::value, "1%", DesignTokens::textPrimary,
         percentages},
        {"volume without a level", VolumeContent{}, TrailingKind::value, "", DesignTokens::textPrimary, percentages},
        {"battery percentage", PowerContent{.batteryPercent = 42}, TrailingKind::value, "42%", std::nullopt},
        {"adapter without a battery", PowerContent{.isOnACPower = true}, TrailingKind::value, "AC", std::nullopt},
        {"battery without a percentage", PowerContent{}, TrailingKind::value, "\u2014", std::nullopt},
        {"battery percentage hidden",
         PowerContent{.batteryPercent = 42},
         TrailingKind::blank,
         "",
         RGBAColor{},
         {.hideBatteryPercentage = true}},
        {"wired", ConnectivityContent{.isOnline = true, .interface = ConnectivityContent::InterfaceClass::wired},
         TrailingKind::value, "LAN"},
        {"cellular", ConnectivityContent{.isOnline = true, .interface = ConnectivityContent::InterfaceClass::cellular},
         TrailingKind::value, "LTE"},
        {"offline", ConnectivityContent{.interface = ConnectivityContent::InterfaceClass::wifi}, TrailingKind::value,
         "\u2014", DesignTokens::tintError},
        {"timer counts down live",
         TimerContent{.phase = TimerContent::Phase::running, .remaining = Duration::seconds(90)}, TrailingKind::value,
         "1:15", DesignTokens::tintTimer, liveTimer},
        {"finished timer with an idle hub", TimerContent{.phase = TimerContent::Phase::finished}, TrailingKind::value,
         "Timer finished", DesignTokens::tintError},
        {"idle hub falls back on the event's time",
         TimerContent{.phase = TimerContent::Phase::running, .remaining = Duration::seconds(90)}, TrailingKind::value,
         "1:30", DesignTokens::tintTimer},
        {"tasks overdue", TaskContent{.todayCount = 4, .overdueCount = 1}, TrailingKind::value, "4",
         DesignTokens::tintError},
        {"tasks on time", TaskContent{.todayCount = 4}, TrailingKind::value, "4"},
        {"focus on", FocusContent{.isActive = true}, TrailingKind::value, "On", DesignTokens::tintFocus},
        {"focus off", FocusContent{}, TrailingKind::value, "Off", DesignTokens::textSecondary},
        {"message title", MessageContent{.title = "Hello"}, TrailingKind::value, "Hello"},
        {"media bars", playing, TrailingKind::playingBars},
        {"headset ring at its lowest bud", BluetoothAudioContent{.battery = {std::nullopt, 80, 15, 90}},
         TrailingKind::chargeRing, "", DesignTokens::tintError},
        {"headset ring at its case", BluetoothAudioContent{.battery = {std::nullopt, std::nullopt, std::nullopt, 90}},
         TrailingKind::chargeRing, "", DesignTokens::tintCharge},
        {"headset without levels", BluetoothAudioContent{}, TrailingKind::stateGlyph},
    };
    for (const WingCase& c : cases) {
        // All rows fail at the same lines, so the row's name has to be in the message.
        SCOPED_TRACE(c.name);
        const HUDEvent event = EventBuilder{.content = c.content}.build();
        const PeekTrailingWing wing = PeekWingPresentation::trailingWing(event, c.inputs);
        EXPECT_EQ(wing.kind, c.kind);
        EXPECT_EQ(wing.text, c.text);
        // The event's own tint is worked out for each row but used only where the row holds
        // std::nullopt.
        EXPECT_EQ(wing.tint, c.tint.value_or(DesignTokens::tint(&event)));
    }
}

// A meeting's start in hours and minutes, in the C locale too, whose own short time format has seconds.
TEST(PeekWingPresentationTest, CalendarStartInHoursAndMinutes) {
    // This is local time, so the expected text doesn't depend on the time zone of the machine. The
    // 30 seconds would show up in the text if the format included them.
    const QDateTime start(QDate(2026, 3, 2), QTime(10, 5, 30));
    // Date counts seconds from its own reference date, so the seconds since 1970 are shifted by
    // the distance between the two origins. Without the shift the start would land on another day
    // and time.
    const HUDEvent event =
        EventBuilder{.kind = HUDKind::calendar,
                     .content = CalendarContent{.title = "Design review",
                                                .startDate = Date{static_cast<double>(start.toSecsSinceEpoch()) -
                                                                  CalendarDate::referenceDateSince1970}}}
            .build();
    // The locale is passed in so that the result doesn't follow the settings of the machine that
    // runs the test.
    const PeekTrailingWing wing = PeekWingPresentation::trailingWing(event, {}, QLocale::c());
    EXPECT_EQ(wing.text, "10:05");
    EXPECT_EQ(wing.tint, DesignTokens::tintTimer);
    EXPECT_EQ(PeekWingPresentation::trailingWing(event, {}, QLocale(QLocale::German, QLocale::Germany)).text, "10:05");
}

TEST(PeekWingPresentationTest, MediaBarsFollowTheHubsPlayerOverTheEvents) {
    const HUDEvent event = EventBuilder{.content = MediaContent{.state = MediaContent::PlayerState::playing}}.build();
    // The inputs carry no media here, so the event's playing state decides.
    EXPECT_TRUE(PeekWingPresentation::trailingWing(event, {}).animating);
    // Now the two disagree. An event keeps the state it was built with while the player moves on,
    // so bars that followed the event would go on moving after a pause.
    const PeekWingInputs paused{.media = MediaContent{.state = MediaContent::PlayerState::paused}};
    EXPECT_FALSE(PeekWingPresentation::trailingWing(event, paused).animating);
}

// No battery level is set, which is what leads to the glyph. With a level the wing would be a
// charge ring.
TEST(PeekWingPresentationTest, HeadsetGlyphFollowsItsState) {
    struct Glyph {
        State state;
        const char* symbol;
        RGBAColor tint;
    };
    for (const Glyph& g : {Glyph{State::connected, "checkmark", DesignTokens::textPrimary},
                           Glyph{State::disconnected, "minus", DesignTokens::textSecondary},
                           Glyph{State::lowBattery, "battery.25percent", DesignTokens::tintError}}) {
        const HUDEvent event = EventBuilder{.content = BluetoothAudioContent{.connectionState = g.state}}.build();
        const PeekTrailingWing wing = PeekWingPresentation::trailingWing(event, {});
        EXPECT_EQ(wing.symbol, g.symbol);
        EXPECT_EQ(wing.tint, g.tint);
    }
}

// Both sides of each threshold are tried: 19 is still an error and 20 a warning, 34 is still a
// warning and 35 a normal charge. The fraction is held between 0 and 1, so 120 fills the ring and
// -5 leaves it empty.
TEST(PeekWingPresentationTest, ChargeRingTintAndFraction) {
    struct Ring {
        int percent;
        RGBAColor tint;
        double fraction;
    };
    for (const Ring& r : {Ring{19, DesignTokens::tintError, 0.19}, Ring{20, DesignTokens::tintWarning, 0.2},
                          Ring{34, DesignTokens::tintWarning, 0.34}, Ring{35, DesignTokens::tintCharge, 0.35},
                          Ring{120, DesignTokens::tintCharge, 1}, Ring{-5, DesignTokens::tintError, 0}}) {
        SCOPED_TRACE(r.percent);
        EXPECT_EQ(PeekWingPresentation::chargeRingTint(r.percent), r.tint);
        EXPECT_DOUBLE_EQ(PeekWingPresentation::chargeRingFraction(r.percent), r.fraction);
        // Unlike the fraction, the number isn't clamped: 120 is written as 120 beside a full ring.
        EXPECT_EQ(PeekWingPresentation::chargeRingNumber(r.percent), QString::number(r.percent));
    }
}

// The colour word is found inside a longer name, whatever its case, in full-width letters and with
// accents, as in "Oránge". "Pods Rose Red" holds two colour words, and its expected bytes fix
// which of them wins. A name with no colour word gets textPrimary. A low battery overrides the
// name, so "Green low" has the error tint.
TEST(PeekWingPresentationTest, HeadsetTintComesFromItsName) {
    struct Tint {
        const char* name;
        State state;
        RGBAColor color;
    };
    const Tint cases[] = {
        {"Pods Rose Red", State::connected, RGBAColor::bytes(255, 55, 95)},
        {"Midnight Green", State::connected, DesignTokens::systemGreen},
        {"SPACE GREY Max", State::connected, RGBAColor::bytes(142, 142, 147)},
        {"Ｂｌｕｅ buds", State::connected, RGBAColor::bytes(10, 132, 255)},
        {"Naušnice Oránge", State::connected, DesignTokens::systemOrange},
        {"\u041A\u0440\u0430\u0441\u043D\u044B\u0435", State::connected, DesignTokens::systemRed},
        {"Studio", State::connected, DesignTokens::textPrimary},
        {"Green low", State::lowBattery, DesignTokens::tintError},
    };
    for (const Tint& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PeekWingPresentation::bluetoothTint({.deviceName = c.name, .connectionState = c.state}), c.color);
    }
}

TEST(PeekWingPresentationTest, LeadingWingOfEachSort) {
    const HUDEvent volume = EventBuilder{}.build();
    const PeekLeadingWing symbol = PeekWingPresentation::leadingWing(volume, {});
    EXPECT_EQ(symbol.kind, PeekLeadingWing::Kind::symbol);
    EXPECT_EQ(symbol.tint, DesignTokens::tint(&volume));

    // The three media checks fix an order: a picture wins over the loading flag, and the loading
    // flag wins over the placeholder.
    const HUDEvent media = EventBuilder{.kind = HUDKind::media, .content = MediaContent{}}.build();
    EXPECT_EQ(PeekWingPresentation::leadingWing(media, {}).artworkFace, WingArtworkFace::placeholder);
    EXPECT_EQ(PeekWingPresentation::leadingWing(media, {.isArtworkLoading = true}).artworkFace,
              WingArtworkFace::loading);
    // Only the face is compared, so the image needs a size but no particular pixels.
    QImage artwork(4, 4, QImage::Format_ARGB32);
    EXPECT_EQ(PeekWingPresentation::leadingWing(media, {.artwork = artwork, .isArtworkLoading = true}).artworkFace,
              WingArtworkFace::image);

    // The tint comes from the device name, by the same rule as in HeadsetTintComesFromItsName.
    const HUDEvent headset =
        EventBuilder{.content = BluetoothAudioContent{.deviceName = "Green", .symbolName = "airpodspro"}}.build();
    const PeekLeadingWing picture = PeekWingPresentation::leadingWing(headset, {});
    EXPECT_EQ(picture.kind, PeekLeadingWing::Kind::headphoneArtwork);
    EXPECT_EQ(picture.symbol, "airpodspro");
    EXPECT_EQ(picture.deviceName, "Green");
    EXPECT_EQ(picture.tint, DesignTokens::systemGreen);
}

// The expected volume paddings are 10 and 7 times the scale, with the scale held between 0.8 and
// 1.6. So 0.5 counts as 0.8 and gives 8 and 5.6, and 2 counts as 1.6 and gives 16 and 11.2. The
// lip inset is the outer padding plus 6, for example 16 at scale 1.
TEST(PeekCardPresentationTest, PaddingsFollowTheKindAndTheClampedScale) {
    struct Scale {
        double sizeScale, outer, camera, textLip;
    };
    const Rect surface{0, 0, 300, 32};
    // The housing covers x from 110 to 190, which leaves 110 on either side for the wings.
    const Rect housing{110, 0, 80, 32};
    for (const Scale& s : {Scale{0.5, 8, 5.6, 14}, Scale{1, 10, 7, 16}, Scale{2, 16, 11.2, 22}}) {
        SCOPED_TRACE(s.sizeScale);
        const NotchWingLayout layout = PeekCardPresentation::wingLayout(HUDKind::volume, surface, housing, s.sizeScale);
        EXPECT_DOUBLE_EQ(layout.leadingOuterPadding, s.outer);
        EXPECT_DOUBLE_EQ(layout.trailingOuterPadding, s.outer);
        EXPECT_DOUBLE_EQ(layout.leadingCameraPadding, s.camera);
        EXPECT_DOUBLE_EQ(layout.trailingCameraPadding, s.camera);
        EXPECT_DOUBLE_EQ(PeekCardPresentation::lipInsets(HUDKind::volume, s.sizeScale).leading, s.textLip);
        const NotchWingLayout media = PeekCardPresentation::wingLayout(HUDKind::media, surface, housing, s.sizeScale);
        // Media ignores the scale, so the same numbers hold in each round. The leading wing runs
        // from 19 up to the housing at 110, and the trailing one from 190 to 285, which is 15
        // short of the surface's end.
        EXPECT_EQ(media.metrics().leading, (Rect{19, 0, 91, 32}));
        EXPECT_EQ(media.metrics().trailing, (Rect{190, 0, 95, 32}));
        EXPECT_DOUBLE_EQ(PeekCardPresentation::lipInsets(HUDKind::media, s.sizeScale).leading, 20);
    }
}

TEST(PeekCardPresentationTest, EachKindOpensItsPage) {
    for (const HUDKind kind : {HUDKind::volume, HUDKind::power, HUDKind::connectivity, HUDKind::timer, HUDKind::focus,
                               HUDKind::audioActivity}) {
        EXPECT_EQ(PeekCardPresentation::page(kind), HUDPage::system);
    }
    for (const HUDKind kind : {HUDKind::reminder, HUDKind::calendar, HUDKind::tasks}) {
        EXPECT_EQ(PeekCardPresentation::page(kind), HUDPage::today);
    }
    EXPECT_EQ(PeekCardPresentation::page(HUDKind::media), HUDPage::now);
    EXPECT_EQ(PeekCardPresentation::page(HUDKind::appMessage), HUDPage::now);
}

}  // namespace
}  // namespace nimbrel
