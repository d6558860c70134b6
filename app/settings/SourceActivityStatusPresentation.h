#pragma once

#include <cstdint>
#include <optional>

#include "app/settings/SettingsText.h"

namespace nimbrel {

// The captions under the source switches of the sources page.
namespace SourceActivityStatusPresentation {

// A switch saved on: the safe-mode sentence, else the runtime status as given, else "Collecting…".
// Saved off: "Off", or that the live status remains for the sources that keep one.
SettingsText caption(bool savedEnabled, bool safeMode, const std::optional<SettingsText>& runtimeStatus,
                     bool liveStatusPersistsWithoutNotifications);
// The clipboard history switch: off, paused by safe mode, waiting for capture to start, or its count.
SettingsText clipboardCaption(bool savedEnabled, bool safeMode, bool hubEnabled, std::int64_t count);

}  // namespace SourceActivityStatusPresentation

// The sentence that stands wherever a source's state would stand in safe mode.
inline constexpr const char* safeModeSentence =
    "Safe mode is active. Sources are paused until you reopen Nimbrel normally.";

}  // namespace nimbrel
