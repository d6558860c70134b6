#pragma once

#include <cstdint>
#include <string>

#include "core/events/HUDEvent.h"

namespace nimbrel {

// The timer source's events as the checks recognise them.

// The key of the countdown's start, pause and resume events, which the router coalesces; once the timer
// neither runs nor is paused (finished, cancelled, its source stopped), the events of this key are withdrawn.
inline constexpr const char* countdownSemanticKey = "timer.main";

// A countdown that has run out: the event carries timer content in the finished phase.
bool isFinishedTimer(const HUDEvent& event);

// "timer.finished." and the timer source's completion revision in decimal: every finish has a key of
// its own, and only the one of the current revision may still reach the island.
std::string finishedTimerSemanticKey(std::uint64_t completionRevision);

}  // namespace nimbrel
