/*
 * Recognises finished timer events and builds their keys; revision 7 gives "timer.finished.7".
 */
#include "app/shell/FinishedTimerEvent.h"

#include <variant>

#include "core/events/TimerContent.h"

namespace nimbrel {

bool isFinishedTimer(const HUDEvent& event) {
    // Null when the event holds another kind of content, which then counts as not finished.
    const auto* timer = std::get_if<TimerContent>(&event.content());
    return timer != nullptr && timer->phase == TimerContent::Phase::finished;
}

std::string finishedTimerSemanticKey(std::uint64_t completionRevision) {
    return "timer.finished." + std::to_string(completionRevision);
}

}  // namespace nimbrel
