/*
 * Turns an event and the gathered inputs into plain descriptions of the two wings, which hold
 * kinds, texts, symbols and tints but draw nothing. leadingWing treats headsets and media apart
 * and gives other events their module symbol. trailingWing visits the content with TrailingOf,
 * whose overloads build a value text, a charge ring, playing bars or a state glyph. For timers and
 * media the hub's state goes before the event's own, so the result can change while the event
 * stays the same. No state is held here, so a caller must ask again when the inputs change.
 */
#include "app/overlay/PeekWingPresentation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "app/calendar/CalendarGlanceFormatter.h"
#include "app/design/DesignTokens.h"
#include "app/design/DurationFormatting.h"
#include "app/design/FoldedText.h"
#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/RoundedNumber.h"
#include "app/expanded/ModulePresentation.h"
#include "core/events/HUDEvent.h"

namespace nimbrel::PeekWingPresentation {
namespace {

using NimbrelLocalization::text;

// The named system colours a headset's name may mention that the design tokens do not hold.
constexpr RGBAColor systemPurple = RGBAColor::bytes(191, 90, 242);
constexpr RGBAColor systemPink = RGBAColor::bytes(255, 55, 95);
constexpr RGBAColor systemBlue = RGBAColor::bytes(10, 132, 255);
constexpr RGBAColor systemGray = RGBAColor::bytes(142, 142, 147);

// One row of the table that bluetoothTint searches. The fragments are compared with a name that
// has been through foldedText, so they must be written in that folded form.
struct NamedTint {
    // A row with fewer than three fragments leaves the remaining views empty, and the search has
    // to skip those.
    std::array<std::u16string_view, 3> fragments;
    RGBAColor color;
};

// In order: the first colour whose fragment the name holds wins.
constexpr std::array<NamedTint, 7> namedTints{{
    {{u"green", u"\u0437\u0435\u043B"}, DesignTokens::systemGreen},
    {{u"orange", u"\u043E\u0440\u0430\u043D\u0436"}, DesignTokens::systemOrange},
    {{u"purple", u"\u0444\u0438\u043E\u043B\u0435\u0442"}, systemPurple},
    {{u"pink", u"rose", u"\u0440\u043E\u0437\u043E\u0432"}, systemPink},
    {{u"red", u"\u043A\u0440\u0430\u0441\u043D"}, DesignTokens::systemRed},
    {{u"blue", u"\u0441\u0438\u043D", u"\u0433\u043E\u043B\u0443\u0431"}, systemBlue},
    {{u"midnight", u"space gray", u"space grey"}, systemGray},
}};

PeekTrailingWing value(QString label, RGBAColor tint) {
    return {.kind = PeekTrailingWing::Kind::value, .text = std::move(label), .tint = tint};
}

// The percent is stored as given. Only chargeRingFraction limits it, when the ring's fill is
// worked out.
PeekTrailingWing chargeRing(int percent) {
    return {.kind = PeekTrailingWing::Kind::chargeRing, .tint = chargeRingTint(percent), .percent = percent};
}

// Holds references for the length of one visit. The whole event is kept beside its content because
// the power case takes its tint from the event.
struct TrailingOf {
    const HUDEvent& event;
    const PeekWingInputs& inputs;
    const QLocale& locale;

    PeekTrailingWing operator()(const VolumeContent& volume) const {
        if (volume.isMuted) return value(text("Muted"), DesignTokens::textPrimary);
        // A level that is not a number reads as no level.
        if (!inputs.showSoundPercentage || !volume.level || std::isnan(*volume.level)) {
            // The wing keeps the value kind with an empty text, so hiding the percentage does not
            // change what sort of wing this is.
            return value({}, DesignTokens::textPrimary);
        }
        return value(volumePercent(*volume.level), DesignTokens::textPrimary);
    }
    PeekTrailingWing operator()(const PowerContent& power) const {
        // Returns a default wing rather than an empty value, so the mains and unknown labels below
        // are hidden together with the percentage.
        if (inputs.hideBatteryPercentage) return {};
        const RGBAColor tint = DesignTokens::tint(&event);
        // A known charge goes before the power source: 80 percent on mains shows "80%", and "AC"
        // appears only when no percentage is known.
        if (power.batteryPercent) return value(QString::number(*power.batteryPercent) + u'%', tint);
        return value(power.isOnACPower ? QStringLiteral("AC") : QStringLiteral("\u2014"), tint);
    }
    PeekTrailingWing operator()(const ConnectivityContent& connectivity) const {
        if (!connectivity.isOnline) return value(QStringLiteral("\u2014"), DesignTokens::tintError);
        switch (connectivity.interface) {
        case ConnectivityContent::InterfaceClass::wifi:
            return value(QStringLiteral("Wi-Fi"), DesignTokens::textPrimary);
        case ConnectivityContent::InterfaceClass::wired:
            return value(QStringLiteral("LAN"), DesignTokens::textPrimary);
        case ConnectivityContent::InterfaceClass::cellular:
            return value(QStringLiteral("LTE"), DesignTokens::textPrimary);
        case ConnectivityContent::InterfaceClass::other:
            return value(QStringLiteral("\u2022"), DesignTokens::textPrimary);
        case ConnectivityContent::InterfaceClass::none:
            break;
        }
        // Reached when the connection is online but its interface class is none. The dash is the
        // same as offline, but in the primary tint instead of the error tint.
        return value(QStringLiteral("\u2014"), DesignTokens::textPrimary);
    }
    PeekTrailingWing operator()(const TimerContent& timer) const {
        const bool finished = timer.phase == TimerContent::Phase::finished;
        // The label may come from the timer hub, while the tint follows the event's own phase.
        return value(liveTimerLabel(timer, inputs), finished ? DesignTokens::tintError : DesignTokens::tintTimer);
    }
    PeekTrailingWing operator()(const MediaContent& media) const {
        // The bars follow the hub's player state whenever the hub has media, so pausing stops them
        // even if the event was raised while playing.
        const MediaContent::PlayerState state = inputs.media ? inputs.media->state : media.state;
        return {.kind = PeekTrailingWing::Kind::playingBars,
                .tint = DesignTokens::textPrimary,
                .animating = state == MediaContent::PlayerState::playing};
    }
    PeekTrailingWing operator()(const CalendarContent& calendar) const {
        return value(startTime(calendar), DesignTokens::tintTimer);
    }
    PeekTrailingWing operator()(const BluetoothAudioContent& device) const {
        // The lowest level among the device's own batteries comes first, and the case's level is
        // used only when there is none. The connection state is shown only when neither is known.
        if (const std::optional<int> level = device.battery.minimumDevicePercent()) return chargeRing(*level);
        if (const std::optional<int> level = device.battery.caseLevel()) return chargeRing(*level);
        PeekTrailingWing glyph{.kind = PeekTrailingWing::Kind::stateGlyph};
        switch (device.connectionState) {
        case BluetoothAudioContent::ConnectionState::connected:
            glyph.symbol = QStringLiteral("checkmark");
            glyph.tint = DesignTokens::textPrimary;
            break;
        case BluetoothAudioContent::ConnectionState::disconnected:
            glyph.symbol = QStringLiteral("minus");
            glyph.tint = DesignTokens::textSecondary;
            break;
        case BluetoothAudioContent::ConnectionState::lowBattery:
            glyph.symbol = QStringLiteral("battery.25percent");
            glyph.tint = DesignTokens::tintError;
            break;
        }
        return glyph;
    }
    PeekTrailingWing operator()(const TaskContent& tasks) const {
        // The number counts today's tasks, while overdue ones only change the tint: 0 today and 2
        // overdue shows "0" in the error tint.
        return value(QString::number(tasks.todayCount),
                     tasks.overdueCount >= 1 ? DesignTokens::tintError : DesignTokens::textPrimary);
    }
    PeekTrailingWing operator()(const FocusContent& focus) const {
        if (focus.isActive) return value(text("On"), DesignTokens::tintFocus);
        return value(text("Off"), DesignTokens::textSecondary);
    }
    PeekTrailingWing operator()(const MessageContent& message) const {
        return value(QString::fromStdString(message.title), DesignTokens::textPrimary);
    }

    QString startTime(const CalendarContent& calendar) const {
        return CalendarGlanceFormatter::timeOfDayLabel(calendar.startDate, locale);
    }
};

}  // namespace

PeekLeadingWing leadingWing(const HUDEvent& event, const PeekWingInputs& inputs) {
    if (const auto* device = std::get_if<BluetoothAudioContent>(&event.content())) {
        return {.kind = PeekLeadingWing::Kind::headphoneArtwork,
                .symbol = QString::fromStdString(device->symbolName),
                .deviceName = QString::fromStdString(device->deviceName),
                .tint = bluetoothTint(*device)};
    }
    if (std::holds_alternative<MediaContent>(event.content())) {
        return {.kind = PeekLeadingWing::Kind::mediaArtwork,
                .tint = DesignTokens::textSecondary,
                .artworkFace = wingArtworkFace(inputs.artwork, inputs.isArtworkLoading)};
    }
    return {.kind = PeekLeadingWing::Kind::symbol,
            .symbol = ModulePresentation::symbol(event),
            .tint = DesignTokens::tint(&event)};
}

// The result owns its strings and keeps no reference to the event, the inputs or the locale.
PeekTrailingWing trailingWing(const HUDEvent& event, const PeekWingInputs& inputs, const QLocale& locale) {
    return std::visit(TrailingOf{event, inputs, locale}, event.content());
}

QString liveTimerLabel(const TimerContent& timer, const PeekWingInputs& inputs) {
    // A remaining time left in the inputs while the hub is in another phase is ignored.
    const bool live = inputs.timerPhase == TimerSnapshot::Phase::running ||
                      inputs.timerPhase == TimerSnapshot::Phase::paused;
    // Tries the hub's time, then the event's, then words for the event's phase. With the hub
    // running at 85 seconds and the event holding 90, the clock shows 85; with the hub idle it
    // shows 90.
    if (live && inputs.timerRemaining) return DurationFormatting::clock(*inputs.timerRemaining);
    if (timer.remaining) return DurationFormatting::clock(*timer.remaining);
    switch (timer.phase) {
    case TimerContent::Phase::paused:
        return text("Paused");
    case TimerContent::Phase::finished:
        return text("Timer finished");
    case TimerContent::Phase::cancelled:
        return text("Timer cancelled");
    case TimerContent::Phase::running:
        break;
    }
    return text("Timer running");
}

QString volumePercent(double level) {
    constexpr int most = std::numeric_limits<int>::max();
    // The bounds keep a huge level within int before it becomes text. They do not cap it at 100,
    // so 0.5 gives "50%" and 1.5 gives "150%". The volume case filters out a level that is not a
    // number before calling this.
    return QString::number(roundedWithin(level * 100, -most, most)) + u'%';
}

RGBAColor chargeRingTint(int percent) {
    // The checks run from low to high, and each relies on the one before: 19 gets the error tint,
    // 20 to 34 the warning tint, and 35 upward the charge tint.
    if (percent <= 19) return DesignTokens::tintError;
    if (percent <= 34) return DesignTokens::tintWarning;
    return DesignTokens::tintCharge;
}

double chargeRingFraction(int percent) {
    // Dividing by 100.0 avoids integer division, which would turn 45 into 0 instead of 0.45. A
    // percent of 120 fills the ring and a negative one leaves it empty.
    return std::clamp(percent / 100.0, 0.0, 1.0);
}

QString chargeRingNumber(int percent) {
    return localizedFormat("%d", percent);
}

RGBAColor bluetoothTint(const BluetoothAudioContent& device) {
    // A low battery goes before the colour in the name, so the warning is not lost on a headset
    // named after another colour.
    if (device.connectionState == BluetoothAudioContent::ConnectionState::lowBattery) return DesignTokens::tintError;
    const QString name = foldedText(QString::fromStdString(device.deviceName));
    for (const NamedTint& named : namedTints) {
        for (const std::u16string_view fragment : named.fragments) {
            // An empty fragment is contained in any name, so without the first check the green row
            // would match every headset through its unused third slot. Table order decides between
            // several matches: a name holding both "rose" and "green" gets the green tint.
            if (!fragment.empty() && name.contains(QStringView(fragment))) return named.color;
        }
    }
    return DesignTokens::textPrimary;
}

}  // namespace nimbrel::PeekWingPresentation
