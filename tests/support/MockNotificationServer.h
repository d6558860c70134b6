#pragma once

#include <memory>
#include <string>

#include <QDBusConnection>
#include <QList>
#include <QVariantList>

#include "tests/support/DBusMockProcess.h"

namespace nimbrel::testing_support {

// python3-dbusmock's notification server on a test's private bus: it owns the server's name, answers
// GetCapabilities, Notify and CloseNotification as a desktop's server does, records the calls made to it,
// and sends the server's signals when the test asks. Ended (and waited for) when the object goes.
class MockNotificationServer {
public:
    // Starts the server on the bus at `busAddress` and waits until it owns its name; throws
    // std::runtime_error when it does not. `control` is a connection of the test's own to that bus.
    MockNotificationServer(const std::string& busAddress, QDBusConnection control);
    MockNotificationServer(const MockNotificationServer&) = delete;
    MockNotificationServer& operator=(const MockNotificationServer&) = delete;

    // The arguments of each call of `method` made to the server so far.
    QList<QVariantList> calls(const QString& method) const;
    // Sends the server's ActionInvoked and NotificationClosed signals from the server itself.
    void sendActionInvoked(uint id, const QString& actionKey);
    void sendNotificationClosed(uint id, uint reason);

private:
    void emitSignal(const QString& name, const QString& signature, const QVariantList& arguments);

    QDBusConnection control_;
    DBusMockProcess process_;
};

}  // namespace nimbrel::testing_support
