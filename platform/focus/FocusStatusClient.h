#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/concurrency/Subscription.h"

namespace nimbrel {

// The desktop's public Focus status: only whether some Focus (do not disturb) is on, behind the
// user's permission. Main thread only.
class FocusStatusClient {
public:
    enum class Authorization { notDetermined, restricted, denied, authorized };

    virtual ~FocusStatusClient() = default;

    virtual Authorization authorization() const = 0;
    // Whether a Focus is on; absent when the status is authorized but gives no value.
    virtual std::optional<bool> isFocused() const = 0;
    // Where isFocused() takes its value from: it changes when the status begins to be read from another
    // place (a service that came, went or was replaced, or another setting of the desktop). A value from
    // another place than the last is where the status is read, not a change of the Focus.
    virtual std::uint64_t valueOrigin() const = 0;
    // Asks the user for permission; `answered` runs later on the main thread, never inside the call.
    virtual void requestAuthorization(std::function<void()> answered) = 0;
    // Calls `handler` on the main thread after the status may have changed, while the subscription lives.
    [[nodiscard]] virtual Subscription addChangeObserver(std::function<void()> handler) = 0;
};

}  // namespace nimbrel
