#include "tests/support/MockNotificationServer.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

namespace nimbrel::testing_support {

namespace {

const QString mockedServerName = QStringLiteral("org.freedesktop.Notifications");
const QString mockedServerPath = QStringLiteral("/org/freedesktop/Notifications");
const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

}  // namespace

MockNotificationServer::MockNotificationServer(const std::string& busAddress, QDBusConnection control)
    : control_(std::move(control)),
      process_(busAddress, DBusMockProcess::Bus::session, QStringLiteral("notification_daemon"), mockedServerName,
               control_) {}

QList<QVariantList> MockNotificationServer::calls(const QString& method) const {
    QDBusMessage ask = QDBusMessage::createMethodCall(mockedServerName, mockedServerPath, mockInterface,
                                                      QStringLiteral("GetMethodCalls"));
    ask << method;
    const QDBusMessage reply = control_.call(ask);
    QList<QVariantList> calls;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return calls;
    }
    // a(tav): the time of each call and its arguments.
    const auto list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        qulonglong time = 0;
        QVariantList arguments;
        list.beginStructure();
        list >> time;
        list.beginArray();
        while (!list.atEnd()) {
            QDBusVariant argument;
            list >> argument;
            arguments << argument.variant();
        }
        list.endArray();
        list.endStructure();
        calls << arguments;
    }
    list.endArray();
    return calls;
}

void MockNotificationServer::sendActionInvoked(uint id, const QString& actionKey) {
    emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {id, actionKey});
}

void MockNotificationServer::sendNotificationClosed(uint id, uint reason) {
    emitSignal(QStringLiteral("NotificationClosed"), QStringLiteral("uu"), {id, reason});
}

void MockNotificationServer::emitSignal(const QString& name, const QString& signature, const QVariantList& arguments) {
    QDBusMessage sending =
        QDBusMessage::createMethodCall(mockedServerName, mockedServerPath, mockInterface, QStringLiteral("EmitSignal"));
    sending << mockedServerName << name << signature << arguments;
    control_.call(sending);
}

}  // namespace nimbrel::testing_support
