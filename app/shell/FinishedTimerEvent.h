#pragma once

#include <cstdint>
#include <string>

#include "core/events/HUDEvent.h"

namespace nimbrel {

// A countdown that has run out, as the timer source announces it and the checks recognise it.

// The event carries timer content in the finished phase.
bool isFinishedTimer(const HUDEvent& event);

// "timer.finished." and the timer source's completion revision in decimal: every finish has a key of
// its own, and only the one of the current revision may still reach the island.
std::string finishedTimerSemanticKey(std::uint64_t completionRevision);

}  // namespace nimbrel
