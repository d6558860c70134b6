#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/settings/SettingsText.h"
#include "core/bluetooth/BluetoothAuthorizationState.h"
#include "core/events/SourceCapabilities.h"
#include "core/media/MediaPlayerPresence.h"
#include "core/settings/SettingsSchema.h"

namespace nimbrel {

enum class PermissionStatus;

// A status line with its leading symbol.
struct SettingsStatusLabel {
    SettingsText text;
    std::string_view symbol;
    SettingsStatusTone tone = SettingsStatusTone::secondary;
    bool operator==(const SettingsStatusLabel&) const = default;
};

// What the Bluetooth audio switch's status line says.
enum class BluetoothSourceStatusPresentation {
    off,
    safeMode,
    waitingForPermission,
    denied,
    collecting,
    active,
    limited,
    unavailable,
    needsPermission,
};

// The decisions of the sources page, apart from its widgets.
namespace SourcesPagePresentation {

// The English text of a source's reported state on its switch (disabled reads "Off").
std::string_view capabilityText(CapabilityState state);
// The readiness line at the top: safe mode, collecting, all clear, or how many need attention.
SettingsStatusLabel readinessLabel(bool safeMode, bool capabilitiesEmpty, int sourcesNeedingAttention);
// Whether the desktop's own popups take the source's alerts (sound, battery) in this alert profile;
// the page then shows a managed row in place of the switch.
bool sourceAlertIsManagedBySystem(const SourceID& id, bool desktopShowsVolumePopup,
                                  const SystemIntegrationSettings& integration);
// The caption of a source switch, from the first record of the source in the snapshot; a source saved
// on that still reports disabled reads as collecting.
SettingsText sourceCaption(const SourceID& id, bool savedEnabled, bool safeMode,
                           std::span<const SourceCapabilities> capabilities);
// What a player's row says under its switch: the caption, and why the Now page's button of the player
// starts nothing and opens this page instead (`playerStartNote`).
struct MediaPlayerRowPresentation {
    SettingsText caption;
    std::optional<std::string_view> startNote;

    bool operator==(const MediaPlayerRowPresentation&) const = default;
};
// The caption is off, the safe-mode sentence, or the player's own status line; `providerStatus` is none
// while the media source does not ask the player yet (its switch has just come on). Until the media
// source has asked and the first look for the player has been answered, the row reads as collecting and
// says nothing of the player.
MediaPlayerRowPresentation mediaPlayerRow(bool savedEnabled, bool safeMode,
                                          const std::optional<std::string>& providerStatus,
                                          MediaPlayerPresence presence);
// Why the Now page's button of the player starts nothing, whatever its switch: the player is not
// installed, or it does not run and there is no known way to start it. None while it runs or can be
// started, and none while the first look for it has not been answered.
std::optional<std::string_view> playerStartNote(MediaPlayerPresence presence);
// The Focus note: the Focus store's when it is usable, else the desktop's do-not-disturb state's.
std::string_view focusCaption(bool storeUsable);

// What the Calendar section shows besides its switch and status line.
struct CalendarSectionPresentation {
    // The note on calendar alerts: the source on, and alerts off in the profile or safe mode.
    bool alertOverride = false;
    // The permission's recovery controls: the source on, outside safe mode.
    bool recovery = false;
    // The look-ahead and lead-time pickers and the calendars: the source on with access.
    bool choices = false;
    // The lead time counts only while the island announces events.
    bool leadTimeEnabled = false;
    bool operator==(const CalendarSectionPresentation&) const = default;
};
CalendarSectionPresentation calendarSection(const SettingsSchema& document, bool safeMode, PermissionStatus permission);

BluetoothSourceStatusPresentation bluetoothStatus(bool savedEnabled, bool safeMode,
                                                  BluetoothAuthorizationState authorization,
                                                  std::span<const SourceCapabilities> capabilities);
std::string_view caption(BluetoothSourceStatusPresentation status);
SettingsStatusTone tone(BluetoothSourceStatusPresentation status);

}  // namespace SourcesPagePresentation

}  // namespace nimbrel
