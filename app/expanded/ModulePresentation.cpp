/*
 * Turns an event's content into a symbol name, a short label and a spoken label. symbol(),
 * shortLabel() and accessibilityLabel() each visit the content with a function object that has one
 * overload per content type, so a type that no overload accepts does not compile.
 * accessibilityLabel() starts from the short label, lets DetailsOf append to a list, and uses
 * saysAtItsEnd() to drop what the label already says.
 */
#include "app/expanded/ModulePresentation.h"

#include <cmath>
#include <limits>
#include <variant>

#include <QStringList>

#include "app/calendar/CalendarGlanceFormatter.h"
#include "app/design/DurationFormatting.h"
#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/RoundedNumber.h"
#include "app/expanded/ConnectivityPresentation.h"
#include "core/events/HUDEvent.h"

namespace nimbrel::ModulePresentation {
namespace {

using NimbrelLocalization::text;

// QString::number() writes plain digits whatever the locale, and the sign follows without a space,
// as in "45%".
QString percent(int value) {
    return QString::number(value) + u'%';
}

struct SymbolOf {
    QString operator()(const VolumeContent& volume) const {
        // Mute is tested first and so wins over the level. The tests below run upwards and rely on
        // their order: 0.02 gives "speaker.fill", 0.3 one wave, 0.5 two and 0.75 three. A missing
        // level, or one that is not a number, fails each comparison and ends at two waves.
        if (volume.isMuted) return "speaker.slash.fill";
        if (volume.level && *volume.level < 0.05) return "speaker.fill";
        if (volume.level && *volume.level < 0.4) return "speaker.wave.1.fill";
        if (volume.level && *volume.level >= 0.75) return "speaker.wave.3.fill";
        return "speaker.wave.2.fill";
    }
    QString operator()(const PowerContent& power) const {
        // A low battery change takes its symbol even when isCharging is set.
        if (power.changeKind == PowerContent::ChangeKind::lowBattery) return "battery.25percent";
        return power.isCharging ? "battery.100percent.bolt" : "battery.75percent";
    }
    QString operator()(const ConnectivityContent& connectivity) const {
        if (!connectivity.isOnline) return "wifi.slash";
        switch (connectivity.interface) {
        case ConnectivityContent::InterfaceClass::wired:
            return "cable.connector";
        case ConnectivityContent::InterfaceClass::cellular:
            return "antenna.radiowaves.left.and.right";
        default:
            return "wifi";
        }
    }
    QString operator()(const TimerContent& timer) const {
        switch (timer.phase) {
        case TimerContent::Phase::running:
            return "clock.fill";
        case TimerContent::Phase::paused:
            return "pause.circle.fill";
        case TimerContent::Phase::finished:
            return "bell.fill";
        case TimerContent::Phase::cancelled:
            return "xmark.circle.fill";
        }
        // Reached only by a phase that matches none of the cases; it keeps the function from
        // ending without a result.
        return "xmark.circle.fill";
    }
    QString operator()(const MediaContent&) const { return "music.note"; }
    QString operator()(const CalendarContent&) const { return "calendar"; }
    QString operator()(const BluetoothAudioContent& device) const { return QString::fromStdString(device.symbolName); }
    QString operator()(const TaskContent&) const { return "checklist"; }
    QString operator()(const FocusContent& focus) const { return QString::fromStdString(focus.symbolName); }
    QString operator()(const MessageContent& message) const {
        // Only an absent name gets the fallback; a name that is present but empty is returned as
        // it is.
        return message.symbolName ? QString::fromStdString(*message.symbolName) : QString("sparkle");
    }
};

struct ShortLabelOf {
    // Held by reference for the length of one visit; only the calendar overload reads it.
    const QLocale& locale;

    QString operator()(const VolumeContent& volume) const {
        if (volume.isMuted) return text("Muted");
        // A level that is not a number reads as no level.
        if (!volume.level || std::isnan(*volume.level)) return text("Volume");
        constexpr int most = std::numeric_limits<int>::max();
        // The level is a fraction, so 0.5 reads "50%". The bounds passed are in the range of int
        // because percent() takes an int, which a very large level would not fit.
        return percent(roundedWithin(*volume.level * 100, -most, most));
    }
    QString operator()(const PowerContent& power) const {
        // A known charge comes before the power source, so the source is named only when there is
        // no percentage.
        if (power.batteryPercent) return percent(*power.batteryPercent);
        return power.isOnACPower ? text("Power adapter") : text("Battery");
    }
    QString operator()(const ConnectivityContent& connectivity) const {
        return connectivity.isOnline ? text("Online") : text("Offline");
    }
    QString operator()(const TimerContent& timer) const {
        // Only a running timer leaves the switch to show its remaining time; the other phases
        // return fixed words even if a remaining time is set.
        switch (timer.phase) {
        case TimerContent::Phase::paused:
            return text("Timer paused");
        case TimerContent::Phase::finished:
            return text("Timer finished");
        case TimerContent::Phase::cancelled:
            return text("Timer cancelled");
        case TimerContent::Phase::running:
            break;
        }
        return timer.remaining ? DurationFormatting::clock(*timer.remaining) : text("Timer running");
    }
    QString operator()(const MediaContent& media) const {
        // Without a title the artist is not shown either, even when it is known.
        if (media.title.empty()) return text("Now Playing");
        const QString title = QString::fromStdString(media.title);
        return media.artist.empty() ? title : title + QStringLiteral(" \u2014 ") + QString::fromStdString(media.artist);
    }
    QString operator()(const CalendarContent& event) const {
        const QString title = QString::fromStdString(event.title);
        const QString time = CalendarGlanceFormatter::timeOfDayLabel(event.startDate, locale);
        // An empty time returns the title alone, which avoids a label that begins with the
        // separator.
        return time.isEmpty() ? title : time + QStringLiteral(" \u00B7 ") + title;
    }
    QString operator()(const BluetoothAudioContent& device) const { return QString::fromStdString(device.deviceName); }
    QString operator()(const TaskContent& tasks) const {
        // A highlighted task takes the place of the count, so todayCount is read only without one.
        if (tasks.highlight) return QString::fromStdString(tasks.highlight->title);
        return localizedFormat("%d tasks today", tasks.todayCount);
    }
    QString operator()(const FocusContent& focus) const { return QString::fromStdString(focus.name); }
    QString operator()(const MessageContent& message) const { return QString::fromStdString(message.title); }
};

// Appends the spoken details of a content after its short label.
struct DetailsOf {
    // The overloads return nothing and append here instead, so one content can add no detail, one
    // or several. The list belongs to the caller and must outlive the visit.
    QStringList& parts;

    void operator()(const VolumeContent& volume) const { parts << QString::fromStdString(volume.deviceName); }
    void operator()(const PowerContent& power) const { parts << powerStatus(power); }
    void operator()(const ConnectivityContent& connectivity) const {
        parts << ConnectivityPresentation::interfaceLabel(connectivity.interface);
    }
    void operator()(const BluetoothAudioContent& device) const {
        switch (device.connectionState) {
        case BluetoothAudioContent::ConnectionState::connected:
            parts << text("Connected");
            break;
        case BluetoothAudioContent::ConnectionState::disconnected:
            parts << text("Disconnected");
            break;
        case BluetoothAudioContent::ConnectionState::lowBattery:
            parts << text("Low battery");
            break;
        }
        const BluetoothBatteryLevels& battery = device.battery;
        // The words are keys that the loop passes to text(). Levels without a value are skipped:
        // with only left 80 and right 75 known, the English parts are "Left 80%" and "Right 75%",
        // in this order.
        const std::pair<const char*, std::optional<int>> levels[] = {{"Device", battery.single()},
                                                                     {"Left", battery.left()},
                                                                     {"Right", battery.right()},
                                                                     {"Case", battery.caseLevel()}};
        for (const auto& [word, level] : levels) {
            if (level) parts << text(word) + u' ' + percent(*level);
        }
    }
    void operator()(const TaskContent& tasks) const {
        // A count of zero adds nothing, so "0 overdue" is not read out.
        if (tasks.overdueCount >= 1) parts << localizedFormat("%d overdue", tasks.overdueCount);
    }
    void operator()(const FocusContent& focus) const { parts << (focus.isActive ? text("On") : text("Off")); }
    void operator()(const MessageContent& message) const {
        if (message.detail) parts << QString::fromStdString(*message.detail);
    }
    // These three add no detail, but std::visit() must be able to call the object with every
    // content type, so the empty overloads have to stay.
    void operator()(const TimerContent&) const {}
    void operator()(const MediaContent&) const {}
    void operator()(const CalendarContent&) const {}
};

}  // namespace

// The change an event announces comes first, so a fully charged event says so whatever the other
// fields hold. The two changes that only break carry no wording of their own and fall through to
// the present state.
QString powerStatus(const PowerContent& power) {
    switch (power.changeKind) {
    case PowerContent::ChangeKind::lowPowerModeChanged:
        return power.isLowPowerModeOn ? text("Power saver on") : text("Power saver off");
    case PowerContent::ChangeKind::fullyCharged:
        return text("Fully charged");
    case PowerContent::ChangeKind::lowBattery:
        return text("Low battery");
    case PowerContent::ChangeKind::sourceChanged:
    case PowerContent::ChangeKind::chargingStateChanged:
        break;
    }
    // Charging is tested before the source: a device on AC power that charges says "Charging", and
    // one that does not says "Power adapter".
    if (power.isCharging) return text("Charging");
    return power.isOnACPower ? text("Power adapter") : text("On battery");
}

QString symbol(const HUDEvent& event) {
    return std::visit(SymbolOf{}, event.content());
}

QString shortLabel(const HUDEvent& event, const QLocale& locale) {
    return std::visit(ShortLabelOf{locale}, event.content());
}

QString accessibilityLabel(const HUDEvent& event, const QLocale& locale) {
    const QString label = shortLabel(event, locale);
    QStringList details;
    std::visit(DetailsOf{details}, event.content());
    // "Focus Off", not "Focus Off, Off".
    QStringList parts{label};
    for (const QString& detail : details) {
        // Details are compared with the short label only, not with each other. A power event
        // without a percentage, on AC power and not charging, can have "Power adapter" as both
        // label and detail, and then says it once.
        if (!saysAtItsEnd(label, detail)) parts << detail;
    }
    // Must come before the join, or an empty device name would leave a stray ", ". A null QString
    // equals an empty one, so this removes both kinds, the label included.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

bool saysAtItsEnd(const QString& label, const QString& detail) {
    // The equal size test must stay ahead of at(): with equal sizes the index would be -1. For
    // "Focus Off" and "Off" it is 9 - 3 - 1 = 5, the space, so the result is true; for "Takeoff"
    // it is 3, the letter "e", so the result is false.
    return label.endsWith(detail, Qt::CaseInsensitive) &&
           (label.size() == detail.size() || label.at(label.size() - detail.size() - 1).isSpace());
}

}  // namespace nimbrel::ModulePresentation
