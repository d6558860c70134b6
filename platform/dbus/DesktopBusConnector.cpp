#include "platform/dbus/DesktopBusConnector.h"

#include <utility>

#include <QDBusConnection>
#include <QString>

namespace nimbrel {

DesktopBusConnector::DesktopBusConnector(std::function<void()> sessionBusLost)
    : sessionBusLost_(std::move(sessionBusLost)) {
    thread_ = std::thread([this] {
        // The bus library tells its own connection's end as a signal of the local object.
        QDBusConnection::sessionBus().connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                                              QStringLiteral("org.freedesktop.DBus.Local"),
                                              QStringLiteral("Disconnected"), this, SLOT(sessionBusDisconnected()));
        QDBusConnection::systemBus();
    });
}

DesktopBusConnector::~DesktopBusConnector() {
    thread_.join();
}

void DesktopBusConnector::sessionBusDisconnected() {
    if (sessionBusLost_) std::exchange(sessionBusLost_, nullptr)();
}

}  // namespace nimbrel
