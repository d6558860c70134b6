/*
 * Drives a mocked notification server by D-Bus calls over the test's own connection: recorded
 * calls are read back from the mock, and signals are requested through its EmitSignal method, so
 * they leave from the server's process.
 */
#include "tests/support/MockNotificationServer.h"

#include <QDBusMessage>

namespace nimbrel::testing_support {

namespace {

const QString mockedServerName = QStringLiteral("org.freedesktop.Notifications");
const QString mockedServerPath = QStringLiteral("/org/freedesktop/Notifications");

}  // namespace

// `process_` is given the member, since `control` has been moved from by then; this needs
// `control_` declared before `process_`.
MockNotificationServer::MockNotificationServer(const std::string& busAddress, QDBusConnection control)
    : control_(std::move(control)),
      process_(busAddress, DBusMockProcess::Bus::session, QStringLiteral("notification_daemon"), mockedServerName,
               control_) {}

QList<QVariantList> MockNotificationServer::calls(const QString& method) const {
    return mockedCalls(control_, mockedServerName, mockedServerPath, method);
}

void MockNotificationServer::sendActionInvoked(uint id, const QString& actionKey) {
    // The signature gives the D-Bus types in argument order: "us" is a uint32, then a string.
    emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {id, actionKey});
}

void MockNotificationServer::sendNotificationClosed(uint id, uint reason) {
    emitSignal(QStringLiteral("NotificationClosed"), QStringLiteral("uu"), {id, reason});
}

void MockNotificationServer::emitSignal(const QString& name, const QString& signature, const QVariantList& arguments) {
    callMock(control_, mockedServerName, mockedServerPath, QStringLiteral("EmitSignal"),
             {mockedServerName, name, signature, arguments});
}

}  // namespace nimbrel::testing_support
