#pragma once

#include <string>

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "tests/support/FirstAnswers.h"

namespace nimbrel::testing_support {

// The login manager on a test's private bus, as far as the program asks it: the manager's GetSession
// and PrepareForSleep, and one session's Active and LockedHint properties through the standard
// properties interface; its answers go as `answers` says. It owns the manager's name on its own
// connection to the bus.
class FakeLoginManager final : public QDBusVirtualObject {
public:
    static constexpr const char* sessionPath = "/org/freedesktop/login1/session/_31";

    explicit FakeLoginManager(const std::string& busAddress);
    ~FakeLoginManager() override;
    FakeLoginManager(const FakeLoginManager&) = delete;
    FakeLoginManager& operator=(const FakeLoginManager&) = delete;

    // What the session's properties read.
    bool active = true;
    bool lockedHint = false;
    // GetSession answers that the manager knows no such session.
    bool knowsNoSession = false;
    FirstAnswers answers;

    int getSessionCalls() const { return getSessionCalls_; }
    int getAllCalls() const { return getAllCalls_; }

    void sendPrepareForSleep(bool sleeping);
    // Sends the session's signal `name` ("Lock", "Unlock").
    void sendSessionSignal(const QString& name);
    // Sends the session's PropertiesChanged for the interface with these values and invalidated names.
    void sendPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                               const QStringList& invalidated = {});

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

private:
    QString connectionName_;
    QDBusConnection connection_;
    int getSessionCalls_ = 0;
    int getAllCalls_ = 0;
};

}  // namespace nimbrel::testing_support
