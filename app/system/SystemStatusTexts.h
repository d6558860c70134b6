#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/system/SystemControlState.h"

namespace nimbrel::SystemStatusTexts {

// The English texts of the System page's controls (looked up in the localization tables by the view).
std::string_view failureLabel(SystemControlFailure failure);
std::string_view wifiStateLabel(const SystemWiFiControlState& state);
// The selected output's name (outside text); none when no listed output is selected.
std::optional<std::string> selectedOutputName(const SystemAudioControlState& state);
// The picker's title when no output is selected, by the phase.
std::string_view noSelectionLabel(const SystemAudioControlState& state);

}  // namespace nimbrel::SystemStatusTexts
