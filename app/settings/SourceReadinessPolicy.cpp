/*
 * Turns the saved switches and a capability snapshot into the list of sources the setup check
 * shows. A fixed table says which sources count as enabled, and items() walks it and looks up each
 * enabled source's record through itemFor, which also picks the tab to review. The remaining
 * functions turn those items into titles, a count and a summary sentence. Nothing is kept between
 * calls, so the same input gives the same answer.
 */
#include "app/settings/SourceReadinessPolicy.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "app/settings/SourcesPagePresentation.h"

namespace nimbrel {

namespace {

using EnabledTest = bool (*)(const SourceSettings&);

// The id is held as a function and not as a value, so building the table calls no SourceID
// function during static initialisation.
struct ReadinessSource {
    const SourceID& (*id)();
    EnabledTest enabled;
};

// The order here is the order of the rows. Media is one row for two switches: it is listed when
// either player switch is on. The first three tests ignore the settings, so their own notification
// switches do not remove them.
const std::array<ReadinessSource, 9> readinessSources{{
    {&SourceID::volume, [](const SourceSettings&) { return true; }},
    {&SourceID::power, [](const SourceSettings&) { return true; }},
    {&SourceID::connectivity, [](const SourceSettings&) { return true; }},
    {&SourceID::timer, [](const SourceSettings& s) { return s.timerEnabled; }},
    {&SourceID::media, [](const SourceSettings& s) { return s.otherPlayersEnabled || s.spotifyEnabled; }},
    {&SourceID::calendar, [](const SourceSettings& s) { return s.calendarEnabled; }},
    {&SourceID::bluetoothAudio, [](const SourceSettings& s) { return s.bluetoothAudioEnabled; }},
    {&SourceID::tasks, [](const SourceSettings& s) { return s.toDosEnabled; }},
    {&SourceID::focus, [](const SourceSettings& s) { return s.focusEnabled; }},
}};

// Calendar, Bluetooth and Focus access is granted on the privacy page; everything else is fixed on the
// sources page.
SettingsTab permissionReview(const SourceID& id) {
    const bool privacyPage = id == SourceID::calendar() || id == SourceID::bluetoothAudio() || id == SourceID::focus();
    return privacyPage ? SettingsTab::permissions : SettingsTab::sources;
}

SourceReadinessItem itemFor(const SourceID& id, std::span<const SourceCapabilities> capabilities) {
    const auto record = std::find_if(capabilities.begin(), capabilities.end(),
                                     [&](const SourceCapabilities& entry) { return entry.sourceID == id; });
    // An enabled source without a record still gets a row, so a fresh start lists it as
    // "Collecting…" and not as missing.
    if (record == capabilities.end()) return {id, CapabilityState::disabled, SettingsTab::sources};
    switch (record->state) {
    case CapabilityState::active:
        return {id, CapabilityState::active, std::nullopt};
    case CapabilityState::needsPermission:
        return {id, CapabilityState::needsPermission, permissionReview(id)};
    case CapabilityState::disabled:
    case CapabilityState::unsupported:
    case CapabilityState::notImplemented:
    case CapabilityState::failed:
        break;
    }
    // The four states that break keep their own state, so the row can name it, and lead to the
    // sources page whatever the source is.
    return {id, record->state, SettingsTab::sources};
}

}  // namespace

std::string_view SourceReadinessItem::title() const {
    static const std::array<std::pair<const SourceID& (*)(), std::string_view>, 9> titles{{
        {&SourceID::volume, "Sound"},
        {&SourceID::power, "Battery"},
        {&SourceID::connectivity, "Network"},
        {&SourceID::timer, "Timer"},
        {&SourceID::media, "Media players"},
        {&SourceID::calendar, "Calendar"},
        {&SourceID::bluetoothAudio, "Bluetooth audio"},
        {&SourceID::tasks, "Calendar task lists"},
        {&SourceID::focus, "Focus"},
    }};
    for (const auto& [named, title] : titles) {
        if (named() == id) return title;
    }
    // Reached for an id outside the table; a source added to readinessSources needs its name above
    // as well.
    return "Sources";
}

namespace SourceReadinessPolicy {

std::vector<SourceReadinessItem> items(const SourceSettings& settings, std::span<const SourceCapabilities> capabilities,
                                       bool safeMode) {
    std::vector<SourceReadinessItem> entries;
    if (safeMode) return entries;
    for (const auto& source : readinessSources) {
        if (source.enabled(settings)) entries.push_back(itemFor(source.id(), capabilities));
    }
    return entries;
}

std::string_view statusTitle(CapabilityState state) {
    // A source the settings want whose record still says disabled is on its way to starting.
    return state == CapabilityState::disabled ? "Collecting…" : SourcesPagePresentation::capabilityText(state);
}

int attentionCount(std::span<const SourceReadinessItem> items) {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const SourceReadinessItem& item) {
        return item.state != CapabilityState::active;
    }));
}

SettingsText attentionTitle(int count) {
    // Zero and one have sentences of their own, and a count of 3 gives "3 items need attention".
    if (count < 1) return SettingsText::key("Sources report no permission or startup errors.");
    if (count == 1) return SettingsText::key("1 item needs attention");
    return SettingsText::format("%d items need attention", count);
}

}  // namespace SourceReadinessPolicy

}  // namespace nimbrel
