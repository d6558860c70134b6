#pragma once

#include <string>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QProcess>
#include <QString>
#include <QVariantList>

namespace nimbrel::testing_support {

// python3-dbusmock running one of its templates on a test's private bus, as that bus's session or system
// service. Ended (and waited for) when the object goes.
class DBusMockProcess {
public:
    enum class Bus { session, system };

    // Starts the template on the bus at `busAddress` and waits until it owns `name`; throws
    // std::runtime_error when it does not. `control` is a connection of the test's own to that bus.
    DBusMockProcess(const std::string& busAddress, Bus bus, const QString& templateName, const QString& name,
                    const QDBusConnection& control);
    ~DBusMockProcess();
    DBusMockProcess(const DBusMockProcess&) = delete;
    DBusMockProcess& operator=(const DBusMockProcess&) = delete;

    // Ends the service at once, as a crash would.
    void kill();

private:
    QProcess process_;
};

// Calls `method` of python3-dbusmock's own interface (org.freedesktop.DBus.Mock) on the object at `path`
// of the mocked service `name`, over `control`; the reply.
QDBusMessage callMock(const QDBusConnection& control, const QString& name, const QString& path, const QString& method,
                      const QVariantList& arguments);

// The arguments of each call of `method` that the object at `path` of the mocked service `name` has
// logged so far (its mocked methods log their calls).
QList<QVariantList> mockedCalls(const QDBusConnection& control, const QString& name, const QString& path,
                                const QString& method);

// The Python code of a python3-dbusmock method (for its AddMethod) that fails its first `count` calls with
// org.freedesktop.DBus.Error.Failed, as a service not yet ready does, and runs `code` from then on. Each
// method made so counts its calls apart.
QString failingFirstCallsCode(int count, const QString& code);

}  // namespace nimbrel::testing_support
