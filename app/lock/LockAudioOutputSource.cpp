/*
 * Reads the audio state afresh on each call and puts off the battery question until the first one.
 */
#include "app/lock/LockAudioOutputSource.h"

#include <utility>

namespace nimbrel {

LockAudioOutputSource::LockAudioOutputSource(ObservableReader<SystemAudioControlState> audio,
                                             std::function<bool()> hasBattery)
    : audio_(std::move(audio)), hasBattery_(std::move(hasBattery)) {}

std::optional<LockAudioOutput> LockAudioOutputSource::current() const {
    // The member is mutable so that this const call can fill it once and reuse the answer.
    if (!isLaptop_) isLaptop_ = hasBattery_();
    const SystemAudioControlState& state = audio_.value();
    return LockAudioOutput::current({.outputs = state.outputs, .selectedID = state.selectedID}, *isLaptop_);
}

}  // namespace nimbrel
