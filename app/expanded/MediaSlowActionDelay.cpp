#include "app/expanded/MediaSlowActionDelay.h"

namespace nimbrel {

std::shared_ptr<MediaSlowActionDelay> MediaSlowActionDelay::create(TimeSource& clock) {
    return std::make_shared<MediaSlowActionDelay>(Passkey(), clock);
}

void MediaSlowActionDelay::start(bool inProgress) {
    stop();
    if (!inProgress) {
        visible_.set(false);
        return;
    }
    wait_ = spawn(revealAfterDelay(weak_from_this(), clock_, generation_));
}

void MediaSlowActionDelay::stop() {
    // A wait of an older generation that still wakes finds itself overtaken.
    ++generation_;
    wait_.cancel();
}

Task MediaSlowActionDelay::revealAfterDelay(std::weak_ptr<MediaSlowActionDelay> owner, TimeSource& clock,
                                            std::uint64_t generation) {
    co_await clock.sleepFor(delay);
    const auto line = owner.lock();
    if (line && line->generation_ == generation) {
        line->visible_.set(true);
    }
}

}  // namespace nimbrel
