#include "platform/eds/EdsServerSync.h"

#include <utility>

namespace nimbrel {

EdsServerSync::Next EdsServerSync::askForSync() {
    phase_ = Phase::syncing;
    return Next::askForSync;
}

// A failure reported while the copy was opened is the answer a sync would have. A view opened anew while a
// sync runs asks again: the sync's end may have gone to the view it replaced.
EdsServerSync::Next EdsServerSync::viewComplete(bool online) {
    switch (phase_) {
    case Phase::copyPending:
        if (!online) unreachable_ = noNetworkReason;
        if (unreachable_) {
            phase_ = Phase::settled;
            return Next::nothing;
        }
        return askForSync();
    case Phase::syncing:
        return askForSync();
    case Phase::rereading:
        phase_ = Phase::settled;
        return Next::nothing;
    case Phase::settled:
        break;
    }
    return Next::nothing;
}

void EdsServerSync::syncAnswered(const std::optional<std::string>& failure) {
    if (phase_ == Phase::syncing && failure) unreachable(*failure);
}

// The end of a sync asked for after a failure was reported may be another's (the store's own, already
// running): the calendar stays offline, and asks again.
EdsServerSync::Next EdsServerSync::syncEnded() {
    if (phase_ == Phase::syncing) {
        unreachable_.reset();
        phase_ = Phase::rereading;
        return Next::readAgain;
    }
    if (phase_ == Phase::settled && unreachable_) return askForSync();
    return Next::nothing;
}

void EdsServerSync::unreachable(std::string reason) {
    unreachable_ = std::move(reason);
    if (phase_ == Phase::syncing) phase_ = Phase::settled;
}

EdsServerSync::Next EdsServerSync::onlineChanged(bool online) {
    if (!online) {
        unreachable(noNetworkReason);
        return Next::nothing;
    }
    if (phase_ == Phase::copyPending) unreachable_.reset();
    if (phase_ == Phase::settled && unreachable_) return askForSync();
    return Next::nothing;
}

bool EdsServerSync::reading() const {
    return phase_ == Phase::copyPending || phase_ == Phase::rereading || (phase_ == Phase::syncing && !unreachable_);
}

std::optional<std::string> EdsServerSync::offline() const {
    if (reading()) return std::nullopt;
    return unreachable_;
}

}  // namespace nimbrel
