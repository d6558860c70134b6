#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/concurrency/Subscription.h"

namespace nimbrel {

// A notification the program asks the desktop to show at once.
struct DesktopNotification {
    std::string summary;
    // The desktop's own sound plays with it unless this is false.
    bool playsSound = true;
    // Reported back as an invocation of the "default" action when the person clicks the notification,
    // where the server offers actions.
    bool clickable = true;

    bool operator==(const DesktopNotification&) const = default;
};

// Something the server tells about a notification it shows: the person clicked it (invoked `actionKey`),
// or it closed (expired, dismissed, closed by a call or for another reason).
struct DesktopNotificationEvent {
    enum class Kind { actionInvoked, closed };

    Kind kind = Kind::closed;
    std::uint32_t id = 0;
    std::string actionKey;

    bool operator==(const DesktopNotificationEvent&) const = default;
};

// The desktop's notification server. Every call is asynchronous and answers on the main thread, also
// when the server is gone; events are heard from the server's current owner only. Main thread only.
class NotificationServerClient {
public:
    using Capabilities = std::vector<std::string>;

    virtual ~NotificationServerClient() = default;

    // The server's capabilities ("actions", "sound", ...); none when no server answers.
    virtual void queryCapabilities(std::function<void(std::optional<Capabilities>)> answered) = 0;
    // Shows `notification`; answers the server's id for it, or none when it was not shown.
    virtual void post(const DesktopNotification& notification,
                      std::function<void(std::optional<std::uint32_t> id)> answered) = 0;
    // Takes the notification of `id` off the screen; nothing when it is already gone.
    virtual void close(std::uint32_t id) = 0;
    // Tells `observer` of each event until the subscription goes.
    [[nodiscard]] virtual Subscription observe(std::function<void(const DesktopNotificationEvent&)> observer) = 0;
};

}  // namespace nimbrel
