#pragma once

#include <map>
#include <memory>
#include <optional>

#include <QDBusConnection>
#include <QObject>

#include "core/concurrency/ObserverList.h"
#include "platform/signals/DistributedSignalCenter.h"
#include "platform/workspace/LogindSessionBackend.h"

namespace nimbrel {

// The session's signals from the login manager on the system bus (the session's Lock and Unlock, and its
// LockedHint turning on or off) and from the screen saver on the session bus (ActiveChanged of
// "org.freedesktop.ScreenSaver" and of "org.gnome.ScreenSaver": its start shows the lock screen), each
// heard only from the current owner of its service's name. The reading's lock is the manager's hint or a
// running screen saver: locked when either says so, unknown only while neither has said (a session
// without a login manager reads its lock from the screen saver alone). Every call is asynchronous, and
// each bus is followed from the moment it is settled. Main thread only.
class DBusDistributedSignalCenter final : public QObject, public DistributedSignalCenter {
    Q_OBJECT

public:
    DBusDistributedSignalCenter(std::shared_ptr<DesktopBus> systemBus, const std::shared_ptr<DesktopBus>& sessionBus);

    [[nodiscard]] Subscription observe(DistributedSignal signal, std::function<void()> observer) override;
    SessionLockReading sessionLockReading() const override;

private Q_SLOTS:
    void screenSaverActiveChanged(bool active);

private:
    void tell(DistributedSignal signal);
    void screenSaverRead(bool active);
    void followScreenSavers(QDBusConnection sessionBus);

    std::map<DistributedSignal, ObserverList<void()>> observers_;
    // Absent until a screen saver has answered or signalled.
    std::optional<bool> screenSaverActive_;
    Subscription sessionBusSettled_;
    // Last, so that its callbacks stop before what they reach goes.
    LogindSessionBackend session_;
};

}  // namespace nimbrel
