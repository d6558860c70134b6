/*
 * Turns the login manager's PrepareForSleep signal into wake notifications: the constructor
 * connects the slot once the bus is settled, and the slot tells the observers.
 */
#include "platform/power/LogindSleepWakeClient.h"

#include <QDBusConnection>

namespace nimbrel {

LogindSleepWakeClient::LogindSleepWakeClient(const std::shared_ptr<DesktopBus>& bus) {
    // The callback uses this, so its subscription is kept as a member and ends with the client.
    settled_ = bus->whenSettled([this](QDBusConnection connection) {
        connection.connect(QLatin1String(service), QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                           SLOT(prepareForSleep(bool)));
    });
}

Subscription LogindSleepWakeClient::observeWakes(std::function<void()> observer) {
    return observers_.add(std::move(observer));
}

// Only the end of a sleep is a wake.
void LogindSleepWakeClient::prepareForSleep(bool sleeping) {
    if (!sleeping) {
        observers_.notify();
    }
}

}  // namespace nimbrel
