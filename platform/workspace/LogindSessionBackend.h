#pragma once

#include <functional>
#include <optional>

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/dbus/DBusNameOwnerWatch.h"
#include "platform/dbus/DBusReadRetry.h"
#include "platform/workspace/WorkspaceEventsClient.h"

namespace nimbrel {

// The login session half of the workspace, from the login manager on the system bus: whether this
// session is active and unlocked (the Active and LockedHint properties of the session that "auto" names:
// the caller's, else the user's graphical one). Wakes are the SleepWakeClient's.
// Every call is asynchronous, so the main loop never waits for the manager. Until the session is known,
// and whenever the manager cannot say, the session counts as active. The session's Lock and Unlock
// signals, and its LockedHint turning on or off, are told to the lock handler; signals count only when
// sent by the manager's current owner. The manager is never started; one that comes (back) later is asked
// again for the session and its properties. A question that fails (other than by the manager knowing no
// such session) or has no answer within 5 s is asked again while the manager's name has an owner
// (DBusReadRetry), and a late answer is still taken. Main thread only.
class LogindSessionBackend final : public QObject {
    Q_OBJECT

public:
    using EventHandler = std::function<void(WorkspaceEvent)>;
    // Told `true` when the session is locked, `false` when it is unlocked.
    using LockHandler = std::function<void(bool locked)>;

    static constexpr const char* service = "org.freedesktop.login1";

    // Starts asking on `bus` (the system bus in the program) as soon as it is settled.
    LogindSessionBackend(std::shared_ptr<DesktopBus> bus, EventHandler onEvent, LockHandler onLock = {});

    bool sessionIsActive() const { return active_ && !locked_; }
    // The session's Active and LockedHint as the manager last gave them; absent until it has.
    std::optional<bool> activeReading() const { return activeRead_ ? std::optional(active_) : std::nullopt; }
    std::optional<bool> lockedReading() const { return lockedRead_ ? std::optional(locked_) : std::nullopt; }

private Q_SLOTS:
    void propertiesChanged(const QString& interfaceName, const QVariantMap& changed, const QStringList& invalidated);
    void lockSignalled();
    void unlockSignalled();

private:
    void askForSession();
    void sessionFound(const QString& path);
    void disconnectSession();
    void readProperties();
    void apply(const QVariantMap& properties);

    std::shared_ptr<DesktopBus> bus_;
    EventHandler onEvent_;
    LockHandler onLock_;
    DBusNameOwnerWatch manager_;
    QString sessionPath_;
    bool active_ = true;
    bool locked_ = false;
    bool activeRead_ = false;
    bool lockedRead_ = false;
    DBusReadRetry sessionQuestion_;
    DBusReadRetry propertiesRead_;
    Subscription settled_;
};

}  // namespace nimbrel
