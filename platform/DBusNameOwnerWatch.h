#pragma once

#include <functional>

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include "platform/DBusReadRetry.h"

class QDBusServiceWatcher;

namespace nimbrel {

// Whether a service is offered on a bus: its name has an owner, or the bus can start it. Asked once
// without waiting (the answers come on the main loop), then followed by the name's owner changes;
// nothing is started. A question the bus fails to answer, or has not answered within 5 s, is asked again
// (DBusReadRetry). Until the first answer the service counts as not offered. Main thread only.
class DBusNameOwnerWatch final : public QObject {
    Q_OBJECT

public:
    DBusNameOwnerWatch(QDBusConnection bus, const QString& name);

    bool isOffered() const { return owned_ || activatable_; }
    // Whether the name has an owner now, as far as the answers and owner changes heard so far tell.
    bool hasOwner() const { return owned_; }

private:
    void askOwner();
    void askActivatable();

    QDBusConnection bus_;
    QString name_;
    QDBusServiceWatcher* watcher_;
    bool owned_ = false;
    bool activatable_ = false;
    DBusReadRetry ownerQuestion_;
    DBusReadRetry activatableQuestion_;
};

// Asks `bus` once, without waiting, whether `name` has an owner: `answered` is told on the main loop
// (false when the bus does not answer), unless `context` is gone by then.
void askDBusNameOwner(const QDBusConnection& bus, const QString& name, const QObject* context,
                      std::function<void(bool owned)> answered);

}  // namespace nimbrel
