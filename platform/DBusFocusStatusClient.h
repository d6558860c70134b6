#pragma once

#include <functional>
#include <optional>

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/FocusStatusClient.h"

class QDBusServiceWatcher;

namespace nimbrel {

// The desktop's do-not-disturb state as the session's notification server shows it on D-Bus: the
// boolean property "Inhibited" of "org.freedesktop.Notifications" at "/org/freedesktop/Notifications".
// No permission is needed, so the status is always authorized. The value is read when this is made (a
// call that waits at most 2 s), asked for again without blocking whenever the server (re)appears, and
// followed through PropertiesChanged; until an answer comes, while the server is gone, or when it has no
// such property, there is no value.
// Main thread only.
class DBusFocusStatusClient final : public QObject, public FocusStatusClient {
    Q_OBJECT

public:
    static constexpr const char* serviceName = "org.freedesktop.Notifications";

    // Whether `bus` has a notification server right now.
    static bool isOffered(const QDBusConnection& bus);

    explicit DBusFocusStatusClient(QDBusConnection bus);
    ~DBusFocusStatusClient() override;

    Authorization authorization() const override { return Authorization::authorized; }
    std::optional<bool> isFocused() const override { return inhibited_; }
    void requestAuthorization(std::function<void()> answered) override;

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void refresh();

    QDBusConnection bus_;
    QDBusServiceWatcher* serviceWatcher_;
    std::optional<bool> inhibited_;
    // Counts the requests and the changes heard; an answer to an older request than the newest is ignored.
    int request_ = 0;
};

}  // namespace nimbrel
