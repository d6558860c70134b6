#pragma once

#include <functional>
#include <optional>

#include "core/concurrency/Subscription.h"
#include "platform/signals/DistributedSignalCenter.h"

namespace nimbrel {

// Observes one signal of a signal centre and runs a handler on the main thread at each, from its making
// until it is invalidated or goes; a signal that arrives after invalidation runs nothing. Invalidation is
// final. Main thread only.
class DistributedSignalObservation {
public:
    // `center` outlives the observation.
    DistributedSignalObservation(DistributedSignalCenter& center, DistributedSignal signal,
                                 std::function<void()> handler);
    DistributedSignalObservation(const DistributedSignalObservation&) = delete;
    DistributedSignalObservation& operator=(const DistributedSignalObservation&) = delete;

    bool isValid() const { return subscription_.has_value(); }
    void invalidate() { subscription_.reset(); }

private:
    std::optional<Subscription> subscription_;
};

}  // namespace nimbrel
