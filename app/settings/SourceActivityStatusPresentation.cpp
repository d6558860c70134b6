/*
 * Picks one caption for a source's state. The first condition that holds wins: switched off, then
 * safe mode, then what is running.
 */
#include "app/settings/SourceActivityStatusPresentation.h"

namespace nimbrel::SourceActivityStatusPresentation {

SettingsText caption(bool savedEnabled, bool safeMode, const std::optional<SettingsText>& runtimeStatus,
                     bool liveStatusPersistsWithoutNotifications) {
    if (!savedEnabled) {
        return SettingsText::key(
            liveStatusPersistsWithoutNotifications ? "Notifications off — live status remains available." : "Off");
    }
    // Checked after the switch, so a source saved as off says so even in safe mode, and before the
    // runtime status, which safe mode hides.
    if (safeMode) return SettingsText::key(safeModeSentence);
    if (runtimeStatus) return *runtimeStatus;
    return SettingsText::key("Collecting…");
}

SettingsText clipboardCaption(bool savedEnabled, bool safeMode, bool hubEnabled, std::int64_t count) {
    if (!savedEnabled) return SettingsText::key("Off — the clipboard is not monitored.");
    if (safeMode) return SettingsText::key(safeModeSentence);
    // The number goes in after the lookup: a count of 12 reads "Active in memory — 12 items" in
    // English.
    if (hubEnabled) return SettingsText::format("Active in memory — %d items", count);
    return SettingsText::key("Waiting for the clipboard source to start.");
}

}  // namespace nimbrel::SourceActivityStatusPresentation
