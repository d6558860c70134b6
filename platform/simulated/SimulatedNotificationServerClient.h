#pragma once

#include "core/concurrency/ObserverList.h"
#include "platform/notifications/NotificationServerClient.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The simulated system's notification server: while its notifications section says it answers, each
// post is shown there, and closing one tells the observers it closed; otherwise nothing is shown. Nothing appears on
// screen. Answers come at once, on the caller's thread. The system must outlive this object.
class SimulatedNotificationServerClient final : public NotificationServerClient {
public:
    explicit SimulatedNotificationServerClient(SimulatedSystem& system) : system_(system) {}

    void queryCapabilities(std::function<void(std::optional<Capabilities>)> answered) override;
    void post(const DesktopNotification& notification,
              std::function<void(std::optional<std::uint32_t> id)> answered) override;
    void close(std::uint32_t id) override;
    [[nodiscard]] Subscription observe(std::function<void(const DesktopNotificationEvent&)> observer) override {
        return observers_.add(std::move(observer));
    }

private:
    SimulatedSystem& system_;
    ObserverList<void(const DesktopNotificationEvent&)> observers_;
};

}  // namespace nimbrel
