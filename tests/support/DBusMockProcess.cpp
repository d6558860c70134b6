#include "tests/support/DBusMockProcess.h"

#include <stdexcept>

#include <QDBusConnectionInterface>
#include <QProcessEnvironment>

#include "tests/support/ConditionWait.h"
#include "tests/support/QtApplication.h"

namespace nimbrel::testing_support {

DBusMockProcess::DBusMockProcess(const std::string& busAddress, Bus bus, const QString& templateName,
                                 const QString& name, const QDBusConnection& control) {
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
    const bool owned = processEventsUntil([&] {
        return process_.state() == QProcess::NotRunning || control.interface()->isServiceRegistered(name).value();
    });
    if (!owned || process_.state() == QProcess::NotRunning) {
        throw std::runtime_error("the dbusmock template " + templateName.toStdString() + " did not start");
    }
}

DBusMockProcess::~DBusMockProcess() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(conditionDeadlineMs);
    }
}

}  // namespace nimbrel::testing_support
