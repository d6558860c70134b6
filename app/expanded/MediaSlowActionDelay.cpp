/*
 * Reveals a slow command after a delay, with a generation number deciding whether a wait that
 * wakes still counts.
 */
#include "app/expanded/MediaSlowActionDelay.h"

namespace nimbrel {

void MediaSlowActionDelay::start(bool inProgress) {
    stop();
    if (!inProgress) {
        visible_.set(false);
        return;
    }
    wait_ = spawn(revealAfterDelay(lifetime_.weak(), clock_, generation_));
}

void MediaSlowActionDelay::stop() {
    // A wait of an older generation that still wakes finds itself overtaken.
    ++generation_;
    wait_.cancel();
}

// Static and given a weak reference, because the owner may be destroyed during the sleep; it is
// looked up only afterwards.
Task MediaSlowActionDelay::revealAfterDelay(WeakReference<MediaSlowActionDelay> owner, TimeSource& clock,
                                            std::uint64_t generation) {
    co_await clock.sleepFor(delay);
    MediaSlowActionDelay* const line = owner.get();
    if (line && line->generation_ == generation) {
        line->visible_.set(true);
    }
}

}  // namespace nimbrel
