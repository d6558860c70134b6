/*
 * Subscribes while the observation is being constructed, so it is valid from the start and holds
 * the subscription until reset.
 */
#include "platform/signals/DistributedSignalObservation.h"

#include <utility>

namespace nimbrel {

DistributedSignalObservation::DistributedSignalObservation(DistributedSignalCenter& center, DistributedSignal signal,
                                                           std::function<void()> handler)
    : subscription_(center.observe(signal, std::move(handler))) {}

}  // namespace nimbrel
