#pragma once

#include <string>

#include <sys/types.h>

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "tests/support/FirstAnswers.h"
#include "tests/support/SpawnedServer.h"

namespace nimbrel::testing_support {

// A D-Bus daemon of the test's own (a SpawnedServer with a session bus's configuration, where every
// connection may own any name and talk to anyone), so that real clients meet test-side services without
// the machine's buses. Connections made through it by name are closed before the daemon ends with the
// object.
class PrivateBus {
public:
    // Throws std::runtime_error when the daemon does not start.
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // The daemon's address, for connections of the test's own making.
    const std::string& address() const { return daemon_.readyLine(); }
    // A connection to the bus under a name of the test's choosing (the same one again for the same name).
    QDBusConnection connect(const QString& name);

    // The daemon stopped while the object lives, as on a machine too busy to run it: nothing sent on the bus
    // is answered or passed on until then.
    class Stopped {
    public:
        explicit Stopped(const PrivateBus& bus);
        ~Stopped();
        Stopped(const Stopped&) = delete;
        Stopped& operator=(const Stopped&) = delete;

    private:
        pid_t daemon_;
    };

private:
    SpawnedServer daemon_;
    QStringList connectionNames_;
};

// A connection to a bus that is not there, as on a machine without a system bus; released at its end.
class AbsentBus {
public:
    AbsentBus();
    ~AbsentBus();
    AbsentBus(const AbsentBus&) = delete;
    AbsentBus& operator=(const AbsentBus&) = delete;

    QDBusConnection connection() const;
};

// One object of a test-side service: the properties of one interface, answered through
// org.freedesktop.DBus.Properties (Get and GetAll) as `answers` says, and their changes sent as
// PropertiesChanged.
class PropertiesObject final : public QDBusVirtualObject {
public:
    PropertiesObject(QDBusConnection connection, QString path, QString interface, QVariantMap properties);

    FirstAnswers answers;

    // Stores the changed values and signals them.
    void change(const QVariantMap& changed);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection connection_;
    QString path_;
    QString interface_;
    QVariantMap properties_;
};

}  // namespace nimbrel::testing_support
