/*
 * Runs a python3-dbusmock template as a child process that stands in for a system or session
 * service, and talks to it over the test's own bus connection. The constructor returns only once
 * the service's name is on the bus, so callMock and mockedCalls can follow at once.
 * failingFirstCallsCode needs no process: it only builds Python text to hand to the mock.
 */
#include "tests/support/DBusMockProcess.h"

#include <atomic>
#include <stdexcept>

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QProcessEnvironment>

#include "tests/support/ConditionWait.h"
#include "tests/support/QtApplication.h"

namespace nimbrel::testing_support {

DBusMockProcess::DBusMockProcess(const std::string& busAddress, Bus bus, const QString& templateName,
                                 const QString& name, const QDBusConnection& control) {
    // The child inherits the test's environment with one bus address replaced, so the mock
    // connects to the private bus instead of the machine's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(
        bus == Bus::system ? QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS") : QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QString::fromStdString(busAddress));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    QStringList arguments{QStringLiteral("-m"), QStringLiteral("dbusmock")};
    if (bus == Bus::system) arguments << QStringLiteral("--system");
    arguments << QStringLiteral("--template") << templateName;
    // The system's interpreter, which the Debian package python3-dbusmock installs into.
    process_.start(QStringLiteral("/usr/bin/python3"), arguments);
    // A child that has ended also stops the wait, so a broken template fails at once instead of
    // using up the deadline. A true result therefore does not yet mean that the name is owned, and
    // the state is checked again below.
    const bool owned = processEventsUntil([&] {
        return process_.state() == QProcess::NotRunning || control.interface()->isServiceRegistered(name).value();
    });
    if (!owned || process_.state() == QProcess::NotRunning) {
        throw std::runtime_error("the dbusmock template " + templateName.toStdString() + " did not start");
    }
}

DBusMockProcess::~DBusMockProcess() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    // The polite request gets five seconds before the forced end.
    if (!process_.waitForFinished(5000)) kill();
}

void DBusMockProcess::kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(conditionDeadlineMs);
}

QDBusMessage callMock(const QDBusConnection& control, const QString& name, const QString& path, const QString& method,
                      const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(name, path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
    call.setArguments(arguments);
    return control.call(call);
}

QList<QVariantList> mockedCalls(const QDBusConnection& control, const QString& name, const QString& path,
                                const QString& method) {
    // A failed call gives an empty list, just as a method that was never called does.
    const QDBusMessage reply = callMock(control, name, path, QStringLiteral("GetMethodCalls"), {method});
    QList<QVariantList> calls;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return calls;
    }
    // a(tav): the time of each call and its arguments.
    const auto list = reply.arguments().first().value<QDBusArgument>();
    // The reading must follow the nesting of the signature: each begin needs its end, and the time
    // must be read, though unused, to reach the arguments behind it.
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

QString failingFirstCallsCode(int count, const QString& code) {
    static std::atomic<int> made = 0;
    const QString counter = QStringLiteral("nimbrel_failures_%1").arg(++made);
    // With a count of 2, the first call sets the counter to 2, lowers it to 1 and fails, the
    // second lowers it to 0 and fails, and the third runs the code. The code is appended after the
    // substitutions, so a percent sign in it stays as it is.
    return QStringLiteral(
               "if not hasattr(self, '%1'):\n"
               "    self.%1 = %2\n"
               "if self.%1 > 0:\n"
               "    self.%1 -= 1\n"
               "    raise dbus.exceptions.DBusException('not ready', name='org.freedesktop.DBus.Error.Failed')\n")
               .arg(counter)
               .arg(count) +
           code;
}

}  // namespace nimbrel::testing_support
