#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "core/concurrency/Subscription.h"
#include "platform/screens/DisplayNotch.h"

namespace nimbrel {

// The camera housings of the displays. No Linux display reports one: a desktop run's displays have none,
// and a simulated run's have those its scenario or a test gives them.
class DisplayNotchClient {
public:
    virtual ~DisplayNotchClient() = default;

    // The housing of the screen with this name, at this place in the screen list (0: the primary screen).
    virtual std::optional<DisplayNotch> notch(const std::string& screenName, std::size_t screenIndex) const = 0;
    // Calls `handler` on the main thread after every change of the housings, while the subscription lives.
    [[nodiscard]] virtual Subscription addNotchObserver(std::function<void()> handler) = 0;

protected:
    DisplayNotchClient() = default;
    DisplayNotchClient(const DisplayNotchClient&) = default;
    DisplayNotchClient& operator=(const DisplayNotchClient&) = default;
};

}  // namespace nimbrel
