#pragma once

#include <functional>

#include <QDBusConnection>
#include <QObject>

#include "core/concurrency/ObserverList.h"
#include "platform/power/SleepWakeClient.h"

namespace nimbrel {

// Wakes from the login manager on the system bus: its PrepareForSleep signal with false, the program's
// only subscription to it, made by the manager's name: a bus without the manager tells no wakes, and a
// manager that comes (back) later is heard from then on. Main thread only.
class LogindSleepWakeClient final : public QObject, public SleepWakeClient {
    Q_OBJECT

public:
    static constexpr const char* service = "org.freedesktop.login1";

    // Listens at once, on `bus` (the system bus in the program).
    explicit LogindSleepWakeClient(QDBusConnection bus);

    [[nodiscard]] Subscription observeWakes(std::function<void()> observer) override;

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    QDBusConnection bus_;
    ObserverList<void()> observers_;
};

}  // namespace nimbrel
