#pragma once

#include <QString>

namespace nimbrel {

class LiveActivityChip;

// Makes assistive technologies read every live-activity chip as a button named by its text, whose
// value says whether it is selected and whose press action presses it. Installed once per program;
// every further call does nothing.
void installLiveActivityChipAccessibility();

// "Selected" or "Not selected", localized.
QString chipAccessibleValue(const LiveActivityChip& chip);

}  // namespace nimbrel
