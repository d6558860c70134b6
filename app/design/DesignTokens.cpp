/*
 * Chooses an event's glyph colour by visiting its content with one overload per content type. The
 * visitor has no catch-all, so std::visit compiles only while each alternative of the content
 * variant has a matching overload here.
 */
#include "app/design/DesignTokens.h"

#include <variant>

#include "core/events/HUDEvent.h"

namespace nimbrel::DesignTokens {
namespace {

struct ContentTint {
    RGBAColor operator()(const VolumeContent&) const { return textPrimary; }
    RGBAColor operator()(const PowerContent& power) const {
        // Tested before charging, so a low-battery change stays red even when isCharging is true.
        if (power.changeKind == PowerContent::ChangeKind::lowBattery) return tintError;
        return power.isCharging ? tintCharge : textPrimary;
    }
    RGBAColor operator()(const ConnectivityContent& connectivity) const {
        return connectivity.isOnline ? textPrimary : textSecondary;
    }
    RGBAColor operator()(const TimerContent& timer) const {
        return timer.phase == TimerContent::Phase::finished ? tintError : tintTimer;
    }
    RGBAColor operator()(const MediaContent&) const { return textPrimary; }
    RGBAColor operator()(const CalendarContent&) const { return tintTimer; }
    RGBAColor operator()(const BluetoothAudioContent& device) const {
        return device.connectionState == BluetoothAudioContent::ConnectionState::lowBattery ? tintError : textPrimary;
    }
    // One overdue task is enough for the error colour; the total number of tasks plays no part.
    RGBAColor operator()(const TaskContent& tasks) const { return tasks.overdueCount > 0 ? tintError : textPrimary; }
    RGBAColor operator()(const FocusContent& focus) const { return focus.isActive ? tintFocus : textSecondary; }
    RGBAColor operator()(const MessageContent&) const { return textPrimary; }
};

}  // namespace

RGBAColor tint(const HUDEvent* event) {
    // Must come first, because the visit below dereferences the pointer.
    if (!event) return textPrimary;
    return std::visit(ContentTint{}, event->content());
}

}  // namespace nimbrel::DesignTokens
