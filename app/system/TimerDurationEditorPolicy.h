#pragma once

#include <QString>

#include "app/design/ContentScale.h"
#include "core/time/Duration.h"

namespace nimbrel::TimerDurationEditorPolicy {

inline constexpr int minimumMinutes = 1;
inline constexpr int maximumMinutes = 180;

// The minutes one step of `step` gives: the value is first brought into 1...180, so a value the host
// set outside that range is corrected by the first step.
int adjusted(int minutes, int step);
// Minus is offered from 2 minutes on, plus up to 179.
bool canDecrease(int minutes);
bool canIncrease(int minutes);
// The length of the timer a start asks for: the minutes kept in 1...180.
Duration startDuration(int minutes);
// The value read out: "%d min", localized.
QString accessibilityValue(int minutes);

// The editor's round buttons, and the least height of its start button: the larger of 44 and 28 × s.
// The buttons' symbol is 11 points, scaled.
double iconButtonDiameter(double sizeScale);
inline constexpr ScaledLength spacing{8};
inline constexpr ScaledLength stepperSpacing{12};
inline constexpr ScaledLength valueSpacing{1};

}  // namespace nimbrel::TimerDurationEditorPolicy
