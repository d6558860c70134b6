/*
 * Picks the lip text by the kind of event content. lipText hands the content to std::visit, which
 * calls the LipOf overload for the alternative it holds. Some overloads return none because a
 * preference hides the label or the content has nothing to add. Media alone reads the live title
 * and artist. Nothing is kept between calls, so the same arguments give the same choice.
 */
#include "app/overlay/PeekLipPolicy.h"

#include "app/design/NimbrelLocalization.h"
#include "app/expanded/ConnectivityPresentation.h"
#include "app/expanded/ModulePresentation.h"

namespace nimbrel::PeekLipPolicy {
namespace {

using NimbrelLocalization::text;

// The separator is read up to its terminating zero, so it must stay a zero-terminated array.
QString joined(const QString& head, const QString& detail) {
    return head + QString::fromUtf16(separator) + detail;
}

// Holds references only, so it must not outlive the arguments of the lipText call that builds it.
// A new alternative in HUDContent needs an overload here, or std::visit does not compile.
struct LipOf {
    const HUDPreferencesSnapshot& preferences;
    const std::optional<QString>& liveTitle;
    const std::optional<QString>& liveArtist;

    std::optional<QString> operator()(const VolumeContent& volume) const {
        // Either preference alone is enough to drop the device name.
        if (!preferences.showSoundDevice || preferences.hideSoundLabel) return std::nullopt;
        return QString::fromStdString(volume.deviceName);
    }
    std::optional<QString> operator()(const PowerContent& power) const {
        if (preferences.hideBatteryLabel) return std::nullopt;
        return ModulePresentation::powerStatus(power);
    }
    std::optional<QString> operator()(const ConnectivityContent& connectivity) const {
        if (!connectivity.isOnline) return text("Offline");
        return joined(text("Online"), ConnectivityPresentation::interfaceLabel(connectivity.interface));
    }
    std::optional<QString> operator()(const TimerContent& timer) const {
        if (timer.phase == TimerContent::Phase::paused) return text("Paused");
        return std::nullopt;
    }
    std::optional<QString> operator()(const MediaContent& media) const {
        // A live title that is present but empty still replaces the event's own, and the head then
        // falls back to the "Now Playing" text. With live title "" and live artist "Trio" the lip
        // is that text, the separator and "Trio".
        const QString title = liveTitle.value_or(QString::fromStdString(media.title));
        const QString artist = liveArtist.value_or(QString::fromStdString(media.artist));
        const QString head = title.isEmpty() ? text("Now Playing") : title;
        return artist.isEmpty() ? head : joined(head, artist);
    }
    std::optional<QString> operator()(const CalendarContent& event) const {
        return QString::fromStdString(event.title);
    }
    std::optional<QString> operator()(const BluetoothAudioContent& device) const {
        return QString::fromStdString(device.deviceName);
    }
    std::optional<QString> operator()(const TaskContent& tasks) const {
        if (!tasks.highlight) return std::nullopt;
        return QString::fromStdString(tasks.highlight->title);
    }
    std::optional<QString> operator()(const FocusContent& focus) const {
        if (preferences.hideFocusLabel) return std::nullopt;
        return QString::fromStdString(focus.name);
    }
    std::optional<QString> operator()(const MessageContent& message) const {
        if (!message.detail) return std::nullopt;
        const QString detail = QString::fromStdString(*message.detail).trimmed();
        // A detail of spaces alone counts as none; otherwise an empty line would be returned as
        // text.
        if (detail.isEmpty()) return std::nullopt;
        return detail;
    }
};

}  // namespace

std::optional<QString> lipText(const HUDContent& content, const HUDPreferencesSnapshot& preferences,
                               const std::optional<QString>& liveMediaTitle,
                               const std::optional<QString>& liveMediaArtist) {
    return std::visit(LipOf{preferences, liveMediaTitle, liveMediaArtist}, content);
}

}  // namespace nimbrel::PeekLipPolicy
