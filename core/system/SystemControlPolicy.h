#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/system/SystemControlState.h"

namespace nimbrel {

// What the System page does with a control's failure notice.
enum class SystemControlRetry {
    // Open the system's settings: a permission is missing.
    openSettings,
    // Send the last write again: the write itself failed.
    resendLastWrite,
    // Read both controls again, which restarts a control whose monitoring failed.
    refresh,
};

// One entry of the output picker's menu: an output, or the placeholder titled after the selection.
struct SystemAudioOutputMenuItem {
    std::string title;
    // Absent for the placeholder.
    std::optional<std::string> id;
    bool checked = false;
    // Picking it asks for a switch.
    bool enabled = false;

    // Drawn as unavailable: it cannot be picked and is not the current output, which is drawn as chosen
    // (picking it again asks for nothing).
    bool dimmed() const { return !enabled && !checked; }

    bool operator==(const SystemAudioOutputMenuItem&) const = default;
};

// The output picker's menu and the item it shows: the read-back output, never the one only asked for.
struct SystemAudioOutputMenu {
    std::vector<SystemAudioOutputMenuItem> items;
    std::size_t shownIndex = 0;
    bool enabled = false;

    bool operator==(const SystemAudioOutputMenu&) const = default;
};

// One control's part in the page's failure notices: its phase and operation, and whether a write of it
// is known to send again.
struct SystemControlNoticeSource {
    SystemControlPhase phase = SystemControlPhase::inactive();
    SystemControlOperation operation = SystemControlOperation::idle();
    bool hasLastWrite = false;
};

// The failures the two controls' notices show; none hides a notice.
struct SystemControlNotices {
    std::optional<SystemControlFailure> audio;
    std::optional<SystemControlFailure> wifi;

    bool operator==(const SystemControlNotices&) const = default;
};

namespace SystemControlPolicy {

// The failure a control's notice shows: a failed write before an unavailable phase; none otherwise.
std::optional<SystemControlFailure> shownFailure(SystemControlPhase phase, SystemControlOperation operation);

// What the notice's button does. A write is sent again only when the write failed and one is known;
// a failure of the reading (the phase) is met by reading again.
SystemControlRetry retry(SystemControlPhase phase, SystemControlOperation operation, bool hasLastWrite);

// Each control's notice shows its own failure; but when both would show the same failure and their
// buttons would do the same (read both controls again, or open the settings), the audio control's
// notice alone says it for both.
SystemControlNotices notices(const SystemControlNoticeSource& audio, const SystemControlNoticeSource& wifi);

// The picker is usable: ready, no write in flight, some output can be picked.
bool audioOutputMenuEnabled(const SystemAudioControlState& state);
// The output may be asked for: the picker is usable and it is a selectable output not selected now.
bool canSelectOutput(const std::string& id, const SystemAudioControlState& state);
// The output the hardware reports as the default: `selectedID`, else the first flagged selected.
std::optional<std::string> readBackSelection(const SystemAudioControlState& state);
SystemAudioOutputMenu audioOutputMenu(const SystemAudioControlState& state, const std::string& selectedTitle);

}  // namespace SystemControlPolicy
}  // namespace nimbrel
