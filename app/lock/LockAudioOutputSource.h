#pragma once

#include <functional>
#include <optional>

#include "core/concurrency/ObservableReader.h"
#include "core/lock/LockAudioOutput.h"
#include "core/system/SystemControlState.h"

namespace nimbrel {

// The audio output the lock card names: the default output of the system controls' audio state when
// asked, its symbol by whether this computer has a battery, which is asked once and kept. Main thread
// only.
class LockAudioOutputSource {
public:
    // `audio` is the system control service's audio state; `hasBattery` is asked on first use.
    LockAudioOutputSource(ObservableReader<SystemAudioControlState> audio, std::function<bool()> hasBattery);

    // Nothing while the state lists no default output.
    std::optional<LockAudioOutput> current() const;

private:
    ObservableReader<SystemAudioControlState> audio_;
    std::function<bool()> hasBattery_;
    mutable std::optional<bool> isLaptop_;
};

}  // namespace nimbrel
