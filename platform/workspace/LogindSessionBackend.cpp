#include "platform/workspace/LogindSessionBackend.h"

#include <chrono>
#include <utility>

#include <QDBusMessage>
#include <QDBusObjectPath>

#include "platform/dbus/DBusProperties.h"

namespace nimbrel {

namespace {

const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");

// The manager answers at once; one that has not within this is late.
constexpr DBusReadRetry::Schedule loginManagerReadSchedule{.first = std::chrono::seconds(5)};
// The manager's answers that there is no session to ask about, which asking again does not change.
const QStringList noSessionErrors{QStringLiteral("org.freedesktop.login1.NoSuchSession"),
                                  QStringLiteral("org.freedesktop.login1.NoSessionForPID")};

}  // namespace

LogindSessionBackend::LogindSessionBackend(std::shared_ptr<DesktopBus> bus, EventHandler onEvent, LockHandler onLock)
    : bus_(std::move(bus)),
      onEvent_(std::move(onEvent)),
      onLock_(std::move(onLock)),
      manager_(bus_, QString::fromLatin1(service)),
      // A manager that comes (back) is asked again for the session, and the session's properties are read
      // once it has answered.
      sessionQuestion_(
          manager_, [this] { askForSession(); }, {}, loginManagerReadSchedule, noSessionErrors),
      propertiesRead_(
          manager_, [this] { readProperties(); }, {}, loginManagerReadSchedule, {}, DBusReadRetry::OnNewOwner::forget),
      settled_(bus_->whenSettled([this](const QDBusConnection&) { sessionQuestion_.readNow(); })) {}

// Never starts the manager. Without a manager, or a session it knows of, the session stays as it is
// (active at first).
void LogindSessionBackend::askForSession() {
    QDBusMessage getSession = QDBusMessage::createMethodCall(QString::fromLatin1(service), managerPath,
                                                             managerInterface, QStringLiteral("GetSession"));
    getSession << QStringLiteral("auto");
    getSession.setAutoStartService(false);
    sessionQuestion_.send(bus_->connection(), getSession, [this](const QDBusMessage& reply) {
        if (reply.signature() == QLatin1String("o")) {
            sessionFound(reply.arguments().constFirst().value<QDBusObjectPath>().path());
        }
    });
}

void LogindSessionBackend::sessionFound(const QString& path) {
    if (path == sessionPath_) {
        propertiesRead_.readAfresh();
        return;
    }
    disconnectSession();
    sessionPath_ = path;
    // Changes are heard before the first read, so that none falls between the two; connected with the
    // well-known name, so that Qt lets through only the signals of its current owner.
    bus_->connection().connect(QString::fromLatin1(service), sessionPath_, dbusPropertiesInterface,
                               QStringLiteral("PropertiesChanged"), this,
                               SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    if (onLock_) {
        bus_->connection().connect(QString::fromLatin1(service), sessionPath_, sessionInterface, QStringLiteral("Lock"),
                                   this, SLOT(lockSignalled()));
        bus_->connection().connect(QString::fromLatin1(service), sessionPath_, sessionInterface,
                                   QStringLiteral("Unlock"), this, SLOT(unlockSignalled()));
    }
    propertiesRead_.readAfresh();
}

void LogindSessionBackend::disconnectSession() {
    if (sessionPath_.isEmpty()) {
        return;
    }
    bus_->connection().disconnect(QString::fromLatin1(service), sessionPath_, dbusPropertiesInterface,
                                  QStringLiteral("PropertiesChanged"), this,
                                  SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    if (onLock_) {
        bus_->connection().disconnect(QString::fromLatin1(service), sessionPath_, sessionInterface,
                                      QStringLiteral("Lock"), this, SLOT(lockSignalled()));
        bus_->connection().disconnect(QString::fromLatin1(service), sessionPath_, sessionInterface,
                                      QStringLiteral("Unlock"), this, SLOT(unlockSignalled()));
    }
}

void LogindSessionBackend::readProperties() {
    QDBusMessage getAll = QDBusMessage::createMethodCall(QString::fromLatin1(service), sessionPath_,
                                                         dbusPropertiesInterface, QStringLiteral("GetAll"));
    getAll << sessionInterface;
    getAll.setAutoStartService(false);
    propertiesRead_.send(bus_->connection(), getAll,
                         [this](const QDBusMessage& reply) { apply(dbusPropertiesOf(reply)); });
}

void LogindSessionBackend::propertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                             const QStringList& invalidated) {
    if (interfaceName != sessionInterface) {
        return;
    }
    apply(changed);
    if (invalidated.contains(QStringLiteral("Active")) || invalidated.contains(QStringLiteral("LockedHint"))) {
        propertiesRead_.readNow();
    }
}

void LogindSessionBackend::lockSignalled() {
    onLock_(true);
}

void LogindSessionBackend::unlockSignalled() {
    onLock_(false);
}

// Values of another type than the manager's boolean are ignored.
void LogindSessionBackend::apply(const QVariantMap& properties) {
    const bool wasActive = sessionIsActive();
    const std::optional<bool> wasLocked = lockedReading();
    const auto read = [&](const QString& name, bool& field, bool& known) {
        const QVariant value = properties.value(name);
        if (value.typeId() == QMetaType::Bool) {
            field = value.toBool();
            known = true;
        }
    };
    read(QStringLiteral("Active"), active_, activeRead_);
    read(QStringLiteral("LockedHint"), locked_, lockedRead_);
    if (sessionIsActive() != wasActive) {
        onEvent_(sessionIsActive() ? WorkspaceEvent::sessionDidBecomeActive : WorkspaceEvent::sessionDidResignActive);
    }
    // A hint first read as unlocked is no unlocking.
    if (onLock_ && lockedReading() != wasLocked && (wasLocked.has_value() || locked_)) {
        onLock_(locked_);
    }
}

}  // namespace nimbrel
