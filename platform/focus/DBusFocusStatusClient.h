#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/concurrency/ObserverList.h"
#include "platform/dbus/DBusNameOwnerWatch.h"
#include "platform/dbus/DBusReadRetry.h"
#include "platform/focus/FocusStatusClient.h"

namespace nimbrel {

// The desktop's do-not-disturb state as the session's notification server shows it on D-Bus: the
// boolean property "Inhibited" of "org.freedesktop.Notifications" at "/org/freedesktop/Notifications".
// No permission is needed, so the status is always authorized. The value is asked for without blocking
// once the bus is settled (at once on a bus settled already) and whenever the server (re)appears, without
// starting a server that is not running,
// and followed through PropertiesChanged; until an answer comes, while the server is gone, or when it
// has no such property, there is no value. A read that fails otherwise, or has no answer within 2 s, is
// tried again while the server's name has an owner (DBusReadRetry), and a late answer is still taken.
// Each arrival and departure of a server is another origin of the value. The observers hear of every
// answer and change. Main thread only.
class DBusFocusStatusClient final : public QObject, public FocusStatusClient {
    Q_OBJECT

public:
    static constexpr const char* serviceName = "org.freedesktop.Notifications";

    explicit DBusFocusStatusClient(std::shared_ptr<DesktopBus> bus);
    ~DBusFocusStatusClient() override;

    Authorization authorization() const override { return Authorization::authorized; }
    std::optional<bool> isFocused() const override { return inhibited_; }
    std::uint64_t valueOrigin() const override { return owners_; }
    void requestAuthorization(std::function<void()> answered) override;
    [[nodiscard]] Subscription addChangeObserver(std::function<void()> handler) override;

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void refresh();
    void setInhibited(std::optional<bool> inhibited);

    std::shared_ptr<DesktopBus> bus_;
    DBusNameOwnerWatch server_;
    std::optional<bool> inhibited_;
    // Counts the changes of the server's owner.
    std::uint64_t owners_ = 0;
    ObserverList<void()> observers_;
    DBusReadRetry read_;
    Subscription ownerChanges_;
    Subscription settled_;
};

}  // namespace nimbrel
