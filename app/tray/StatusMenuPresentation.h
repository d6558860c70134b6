#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings/HotKeyCombination.h"

namespace nimbrel {

// A text of the menu: the English key of the string table, filled after the lookup with a number
// ("%d") or a text ("%@") where it has one.
struct StatusMenuText {
    std::string_view key;
    std::optional<std::int64_t> number;
    std::optional<std::string> argument;

    bool operator==(const StatusMenuText&) const = default;
};

// What the release check tells the menu; absent where the program has none.
struct StatusMenuUpdateInputs {
    bool canCheckForUpdates = true;
    // The installer is offering, checking, downloading, verifying, ready to install or installing.
    bool installerIsBusy = false;
    // The newer release the check found: its version, and " (" build ")" when it has a build.
    std::optional<std::string> knownUpdateVersion;
};

// What the menu's changing items read, gathered when it opens.
struct StatusMenuInputs {
    bool hudRuntimeEnabled = true;
    bool islandIsOpen = false;
    bool notificationsPaused = false;
    int pauseRemainingMinutes = 0;
    // The hot key registered with the desktop; absent when none is.
    std::optional<HotKeyCombination> hotkey;
    std::optional<StatusMenuUpdateInputs> updates;
    // Whether a timer may start now (AppEnvironment::timerActionsAvailable).
    bool timerActionsAvailable = false;
    // The settings switch the Timer source off.
    bool timerSourceOff = false;
    bool safeMode = false;
};

// The menu's changing items as they read when it opens.
struct StatusMenuState {
    StatusMenuText toggleTitle;
    StatusMenuText showTitle;
    // The hot key shown beside the show item, as the settings name it ("Ctrl+Super+Space"), when its key
    // has a name (HotKeyFormatting::shownName).
    std::optional<std::string> showShortcut;
    StatusMenuText pauseTitle;
    bool resumeVisible = false;
    bool updateEnabled = true;
    StatusMenuText updateTitle;
    // The icon's tooltip stays as it was (while the installer is busy).
    bool tooltipKept = false;
    // What the icon's tooltip says after the product name; absent: the name alone.
    std::optional<StatusMenuText> tooltipDetail;
    bool timersEnabled = false;
    // Why the quick timers are greyed, said greyed above them; absent while they start or when no
    // reason is the person's to act on (the program is ending, the source still starting).
    std::optional<StatusMenuText> timerNote;
    // The item that opens the settings at the Timer source's switch is offered.
    bool timerSwitchOffered = false;

    bool operator==(const StatusMenuState&) const = default;
};

namespace StatusMenuPresentation {

// The minutes of the quick timers.
inline constexpr std::array<int, 3> timerMinutes{5, 10, 25};

StatusMenuState state(const StatusMenuInputs& inputs);
// The update item and the tooltip detail for a newer release `version`.
StatusMenuText updateTitle(const std::string& version);
StatusMenuText updateTooltipDetail(const std::string& version);

}  // namespace StatusMenuPresentation

}  // namespace nimbrel
