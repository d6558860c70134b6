#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/ThreadAffinity.h"
#include "platform/notifications/NotificationServerClient.h"

namespace nimbrel {

// Posts the "Timer finished" desktop notification through the desktop's notification server, and, while
// its server handling is on, follows what the server tells of the notification it posted last: a click
// on it closes it (the program does nothing else of its own), and a notification closed by the server or
// the person is forgotten. Notifications may be posted exactly while the server answers; there is no
// prompt to ask for them. Main thread only; answers come on the main thread, never after the service went.
class LocalNotificationService final {
public:
    using Check = std::function<bool()>;

    // The "default" action: the person clicked the notification itself.
    static constexpr const char* clickAction = "default";

    // `server` outlives the service.
    explicit LocalNotificationService(NotificationServerClient& server);
    LocalNotificationService(const LocalNotificationService&) = delete;
    LocalNotificationService& operator=(const LocalNotificationService&) = delete;

    // Answers whether notifications may be posted: true while the notification server answers.
    void queryAuthorization(std::function<void(bool authorized)> answered);
    // Posts the notification while `whileAllowed` answers true, asked before the server is asked, again
    // when it answered and once more when the notification was shown (a notification no longer wanted
    // then is closed at once). Answers true when the server showed it and it is still wanted; false tells
    // the caller to announce the timer's end some other way.
    void postTimerFinished(bool playsSound, Check whileAllowed, std::function<void(bool posted)> done);

    // Starts and ends following the server's events; both may be called again.
    void startServerHandling();
    void stopServerHandling();

    // The server's id of the notification that is shown and followed; none when there is none.
    std::optional<std::uint32_t> followedNotification() const;

private:
    struct FollowedPost {
        std::uint64_t post = 0;
        std::optional<std::uint32_t> id;
    };

    void postWhenAnswered(std::uint64_t post, bool playsSound, const Check& whileAllowed,
                          const std::function<void(bool posted)>& done);
    void shown(std::uint64_t post, std::optional<std::uint32_t> id, const Check& whileAllowed,
               const std::function<void(bool posted)>& done);
    void serverTold(const DesktopNotificationEvent& event);

    NotificationServerClient& server_;
    std::uint64_t lastPost_ = 0;
    std::optional<FollowedPost> followed_;
    std::optional<Subscription> serverEvents_;
    ThreadAffinity affinity_{"LocalNotificationService"};
    LifetimeGuard<LocalNotificationService> lifetime_{this, "LocalNotificationService"};
};

}  // namespace nimbrel
