#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include "core/concurrency/ObserverList.h"
#include "platform/dbus/DesktopBus.h"
#include "platform/notifications/NotificationServerClient.h"

namespace nimbrel {

// The desktop's notification server over D-Bus ("org.freedesktop.Notifications" on the session bus).
// Its ActionInvoked and NotificationClosed signals count only when sent by the name's current owner.
// Calls never block: each waits at most the call time-out, and answers on the main thread; one made while
// the bus is still waiting is sent once it is settled. Main thread only.
class DBusNotificationClient final : public QObject, public NotificationServerClient {
    Q_OBJECT

public:
    static constexpr const char* service = "org.freedesktop.Notifications";
    static constexpr int callTimeoutMs = 3000;

    // Follows the server on `bus` (the session bus in the program).
    explicit DBusNotificationClient(std::shared_ptr<DesktopBus> bus);
    ~DBusNotificationClient() override;

    void queryCapabilities(std::function<void(std::optional<Capabilities>)> answered) override;
    void post(const DesktopNotification& notification,
              std::function<void(std::optional<std::uint32_t> id)> answered) override;
    void close(std::uint32_t id) override;
    [[nodiscard]] Subscription observe(std::function<void(const DesktopNotificationEvent&)> observer) override;

private Q_SLOTS:
    void actionInvoked(uint id, const QString& actionKey);
    void notificationClosed(uint id, uint reason);

private:
    // Sends a call on the bus once it is settled.
    void send(std::function<void(const QDBusConnection& bus)> call);

    std::shared_ptr<DesktopBus> bus_;
    ObserverList<void(const DesktopNotificationEvent&)> observers_;
    // The calls made while the bus was still waiting, in order.
    std::vector<std::function<void(const QDBusConnection& bus)>> waitingCalls_;
    Subscription settled_;
};

}  // namespace nimbrel
