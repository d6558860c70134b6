#pragma once

#include <memory>

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QString>
#include <QVariantMap>

namespace nimbrel::testing_support {

// A D-Bus daemon of the test's own, so that real clients meet test-side services without the
// machine's buses. Connections are made by name; the daemon ends with the object.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // False when no daemon could be started.
    bool isRunning() const { return !address_.isEmpty(); }
    // A new connection to the bus under a name of the test's choosing.
    QDBusConnection connect(const QString& name);

private:
    QProcess daemon_;
    QString address_;
    QStringList connectionNames_;
};

// One object of a test-side service: the properties of one interface, answered through
// org.freedesktop.DBus.Properties (Get and GetAll), and their changes sent as PropertiesChanged.
class PropertiesObject final : public QDBusVirtualObject {
public:
    PropertiesObject(QDBusConnection connection, QString path, QString interface, QVariantMap properties);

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
