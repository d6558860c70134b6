/*
 * Answers login manager calls on a private bus from plain fields that the test sets. Qt hands each
 * call below the manager's path to handleMessage, which matches path and member, builds the reply
 * from the fields as they are at that moment and passes it to the answers object for sending. The
 * signals go out separately: sending one changes no field, so a test that wants later reads to
 * agree sets the field as well.
 */
#include "tests/support/FakeLoginManager.h"

#include <atomic>
#include <stdexcept>

#include <QDBusMessage>
#include <QDBusObjectPath>

namespace nimbrel::testing_support {

namespace {

const QString loginService = QStringLiteral("org.freedesktop.login1");
const QString loginManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");

QString uniqueLoginConnectionName() {
    // Qt keeps connections by name for the whole process, and a name used twice would give back
    // the first connection, so each fake takes a number of its own.
    static std::atomic<int> next = 0;
    return QStringLiteral("fake-login-manager-%1").arg(next++);
}

}  // namespace

FakeLoginManager::FakeLoginManager(const std::string& busAddress)
    : connectionName_(uniqueLoginConnectionName()),
      connection_(QDBusConnection::connectToBus(QString::fromStdString(busAddress), connectionName_)) {
    // The object is registered before the name, so a client that sees the name appear finds the
    // object already there. SubPath brings calls to the session's path, which lies below the
    // manager's, to this same object.
    if (!connection_.registerVirtualObject(loginManagerPath, this, QDBusConnection::SubPath) ||
        !connection_.registerService(loginService)) {
        throw std::runtime_error("the fake login manager could not take its place on the bus");
    }
}

FakeLoginManager::~FakeLoginManager() {
    connection_.unregisterService(loginService);
    connection_.unregisterObject(loginManagerPath, QDBusConnection::UnregisterTree);
    // Qt closes the connection only when its last reference goes, which here includes the member
    // connection_.
    QDBusConnection::disconnectFromBus(connectionName_);
}

void FakeLoginManager::sendPrepareForSleep(bool sleeping) {
    QDBusMessage signal = QDBusMessage::createSignal(loginManagerPath, QStringLiteral("org.freedesktop.login1.Manager"),
                                                     "PrepareForSleep");
    signal << sleeping;
    connection_.send(signal);
}

void FakeLoginManager::sendSessionSignal(const QString& name) {
    connection_.send(QDBusMessage::createSignal(QString::fromLatin1(sessionPath),
                                                QStringLiteral("org.freedesktop.login1.Session"), name));
}

void FakeLoginManager::sendPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                             const QStringList& invalidated) {
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(sessionPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The standard signal's arguments have a fixed order: the interface, the changed values, then
    // the names whose values must be read anew.
    signal << interfaceName << changed << invalidated;
    connection_.send(signal);
}

bool FakeLoginManager::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.path() == loginManagerPath && message.member() == QStringLiteral("GetSession")) {
        // The call is counted before its answer is handed on, so the count covers calls whatever
        // becomes of the reply. The session asked for is not looked at: each request gets the same
        // session.
        ++getSessionCalls_;
        answers.send(connection, message,
                     knowsNoSession
                         ? message.createErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchSession"),
                                                    QStringLiteral("no session"))
                         : message.createReply(QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(sessionPath)))));
        return true;
    }
    // value(0) yields an invalid variant when the call has no arguments, so such a call fails the
    // comparison instead of reading past the list.
    if (message.path() == QString::fromLatin1(sessionPath) && message.member() == QStringLiteral("GetAll") &&
        message.arguments().value(0).toString() == sessionInterface) {
        ++getAllCalls_;
        const QVariantMap properties{{QStringLiteral("Active"), active},
                                     {QStringLiteral("LockedHint"), lockedHint},
                                     {QStringLiteral("Name"), QStringLiteral("person")}};
        answers.send(connection, message, message.createReply(QVariant::fromValue(properties)));
        return true;
    }
    // Returning false makes Qt answer the caller with a D-Bus error.
    return false;
}

QString FakeLoginManager::introspect(const QString&) const {
    return {};
}

}  // namespace nimbrel::testing_support
