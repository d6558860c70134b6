#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/settings/SettingsText.h"
#include "core/events/SourceCapabilities.h"
#include "core/settings/SettingsTab.h"
#include "core/settings/SourceSettings.h"

namespace nimbrel {

// One enabled content source as the setup check sees it.
struct SourceReadinessItem {
    SourceID id;
    // What the source reported; disabled when it reported nothing yet.
    CapabilityState state = CapabilityState::disabled;
    // The tab that can fix the source; absent when there is nothing to fix.
    std::optional<SettingsTab> reviewTarget;

    // The source's English name, looked up when shown.
    std::string_view title() const;
    bool operator==(const SourceReadinessItem&) const = default;
};

// Which enabled content sources work and which need the person, from the saved switches and a
// capability snapshot. Pure: it reads no source and asks for no access.
namespace SourceReadinessPolicy {

// The enabled sources in their fixed order (volume, power and connectivity always, since they keep
// the live status); none in safe mode. The first record of a source in the snapshot decides.
std::vector<SourceReadinessItem> items(const SourceSettings& settings, std::span<const SourceCapabilities> capabilities,
                                       bool safeMode);
// The short English title of a state; disabled reads "Collecting…" (enabled, nothing reported yet).
std::string_view statusTitle(CapabilityState state);
// The entries whose state is not active.
int attentionCount(std::span<const SourceReadinessItem> items);
// The summary sentence for that many entries needing attention.
SettingsText attentionTitle(int count);

}  // namespace SourceReadinessPolicy

}  // namespace nimbrel
