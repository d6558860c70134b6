#pragma once

#include <functional>
#include <optional>

#include "core/concurrency/Subscription.h"
#include "core/events/ConnectivityContent.h"

namespace nimbrel {

// The network path: whether the computer is online, over which kind of interface, and whether the
// connection is metered ("expensive"). Its observers are called on the main thread; create and use it
// there.
class NetworkPathClient {
public:
    virtual ~NetworkPathClient() = default;

    // The path of this moment; absent while the system has not said yet, or has no path to give.
    virtual std::optional<ConnectivityContent> currentPath() const = 0;
    // Whether the system has said that it has no path to give (its service is absent): what an observer
    // that comes after that was told cannot hear.
    virtual bool isPathUnavailable() const = 0;
    // Called with each new path, and with none when the path is no longer known (the system's service
    // went away).
    [[nodiscard]] virtual Subscription addPathObserver(
        std::function<void(const std::optional<ConnectivityContent>&)> observer) = 0;
};

}  // namespace nimbrel
