#pragma once

#include <functional>
#include <optional>

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/WorkspaceEventsClient.h"

namespace nimbrel {

// The login session half of the workspace, from the login manager on the system bus: whether this
// session is active and unlocked (the Active and LockedHint properties of the session that "auto" names:
// the caller's, else the user's graphical one). Wakes are the SleepWakeClient's.
// Every call is asynchronous, so the main loop never waits for the manager. Until the session is known,
// and whenever the manager cannot say, the session counts as active. Main thread only.
class LogindSessionBackend final : public QObject {
    Q_OBJECT

public:
    using EventHandler = std::function<void(WorkspaceEvent)>;

    static constexpr const char* service = "org.freedesktop.login1";

    // Starts asking at once, on `bus` (the system bus in the program).
    LogindSessionBackend(QDBusConnection bus, EventHandler onEvent);

    bool sessionIsActive() const { return active_ && !locked_; }

private Q_SLOTS:
    void propertiesChanged(const QString& interfaceName, const QVariantMap& changed, const QStringList& invalidated);

private:
    void sessionFound(const QString& path);
    void readProperties();
    void apply(const QVariantMap& properties);

    QDBusConnection bus_;
    EventHandler onEvent_;
    QString sessionPath_;
    bool active_ = true;
    bool locked_ = false;
};

}  // namespace nimbrel
