#pragma once

#include <optional>
#include <string_view>

#include <QString>

#include "app/sources/SystemSourceSnapshot.h"
#include "core/events/VolumeContent.h"

namespace nimbrel::SystemAudioPresentation {

// What the System page's audio rows show, looked up in the localization tables where it is a word.

// "Muted", "Volume" without a level, else the level as a whole percentage ("50%", not looked up).
QString volumeLabel(const VolumeContent& volume);
// The speaker glyph of the current volume: slashed when muted, more waves as the level rises.
QString volumeSymbol(const std::optional<VolumeContent>& volume);
// The glyph of an output by the words in its name (letter case ignored); a speaker for anything else.
QString outputSymbol(const QString& name);
// A source phase in a word ("Off", "Collecting…", "Active", ...); `emptyLabel`, as it stands, for
// the empty phase when there is one.
QString phaseLabel(SystemSourcePhase phase, const std::optional<QString>& emptyLabel = std::nullopt);

// One arrow-key step of the volume.
inline constexpr double volumeStep = 0.0625;
// The level `stepCount` steps from `base`, kept in 0...1.
double adjustedVolume(double base, int stepCount);

}  // namespace nimbrel::SystemAudioPresentation
