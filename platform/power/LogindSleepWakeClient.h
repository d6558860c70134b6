#pragma once

#include <functional>
#include <memory>

#include <QObject>

#include "core/concurrency/ObserverList.h"
#include "platform/dbus/DesktopBus.h"
#include "platform/power/SleepWakeClient.h"

namespace nimbrel {

// Wakes from the login manager on the system bus: its PrepareForSleep signal with false, the program's
// only subscription to it, made by the manager's name: a bus without the manager tells no wakes, and a
// manager that comes (back) later is heard from then on, as is one on a bus still waiting once the bus is
// settled. Main thread only.
class LogindSleepWakeClient final : public QObject, public SleepWakeClient {
    Q_OBJECT

public:
    static constexpr const char* service = "org.freedesktop.login1";

    // Listens on `bus` (the system bus in the program) as soon as it is settled.
    explicit LogindSleepWakeClient(const std::shared_ptr<DesktopBus>& bus);

    [[nodiscard]] Subscription observeWakes(std::function<void()> observer) override;

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    ObserverList<void()> observers_;
    Subscription settled_;
};

}  // namespace nimbrel
