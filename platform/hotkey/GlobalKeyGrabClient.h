#pragma once

#include <cstdint>
#include <functional>

#include "core/settings/HotKeyCombination.h"

namespace nimbrel {

// How grabbing a key combination for the whole desktop went.
struct KeyGrabResult {
    enum class Status {
        grabbed,
        // Another program holds the combination.
        inUse,
        // This desktop offers no key grab for the whole desktop (no X server).
        unavailable,
        // Anything else: the key has no form on this keyboard (code 0), or the desktop's error code.
        failed,
    };
    Status status = Status::grabbed;
    std::int32_t code = 0;

    bool operator==(const KeyGrabResult&) const = default;
};

// One key combination taken for the whole desktop, whatever window has the focus: its presses reach
// this program, and no other. Main thread only.
class GlobalKeyGrabClient {
public:
    virtual ~GlobalKeyGrabClient() = default;

    // Takes `combination`, with the Caps Lock and Num Lock states too. One combination at a time: the caller
    // releases the one it holds first. A combination not grabbed whole is not grabbed at all.
    virtual KeyGrabResult grab(const HotKeyCombination& combination) = 0;
    // Gives the grabbed combination back; nothing when none is grabbed.
    virtual void release() = 0;

    // From now on, each press of the grabbed combination calls `onPress` on the main thread.
    virtual void listen(std::function<void()> onPress) = 0;
    // No press calls anything any more, one already on its way neither.
    virtual void stopListening() = 0;
    virtual bool isListening() const = 0;
};

}  // namespace nimbrel
