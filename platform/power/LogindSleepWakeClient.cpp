#include "platform/power/LogindSleepWakeClient.h"

#include <utility>

namespace nimbrel {

LogindSleepWakeClient::LogindSleepWakeClient(QDBusConnection bus) : bus_(std::move(bus)) {
    bus_.connect(QLatin1String(service), QStringLiteral("/org/freedesktop/login1"),
                 QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                 SLOT(prepareForSleep(bool)));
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
