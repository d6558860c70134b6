#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>

#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Subscription.h"

#include "platform/DBusReadRetry.h"

class QDBusServiceWatcher;
class QFileSystemWatcher;

namespace nimbrel {

// Whether a service is offered on a bus: its name has an owner, or the bus can start it. Asked once
// without waiting (the answers come on the main loop), then followed by the name's owner changes; nothing
// is started. A question the bus fails to answer, or has not answered within 5 s, is asked again
// (DBusReadRetry). The bus tells no one when a name becomes one it can start: where the folders of the
// bus's service files are given, a change in one of them (a package installed) has the bus asked again,
// half a second after the last change and once more five seconds later, as the bus reads its folders anew
// on its own time. Until the first answers the service counts as not offered. Main thread only.
class DBusNameOwnerWatch final : public QObject {
    Q_OBJECT

public:
    // Follows `name` on `bus`, and the folders of `serviceFolders` that exist now (as the bus itself does).
    DBusNameOwnerWatch(QDBusConnection bus, const QString& name,
                       std::vector<std::filesystem::path> serviceFolders = {});

    bool isOffered() const { return owned_ || activatable_; }
    // Whether the name has an owner now, as far as the answers and owner changes heard so far tell.
    bool hasOwner() const { return owned_; }
    // Both first questions (whether the name has an owner, whether the bus can start it) are answered.
    bool hasAnswered() const { return ownerAnswered_ && activatableAnswered_; }
    // Called after each change of `isOffered()` or `hasAnswered()`, while the subscription lives.
    [[nodiscard]] Subscription observe(std::function<void()> observer) { return observers_.add(std::move(observer)); }

    // The folders a session bus reads its service files from, by the environment (the XDG base directories).
    static std::vector<std::filesystem::path> sessionServiceFolders();

private:
    void askOwner();
    void askActivatable();
    void followServiceFolders(const std::vector<std::filesystem::path>& folders);
    // Runs `change`, then tells the observers when what they read changed.
    template <typename Change>
    void telling(const Change& change);

    QDBusConnection bus_;
    QString name_;
    QDBusServiceWatcher* watcher_;
    QFileSystemWatcher* serviceFiles_ = nullptr;
    // The next question after a change of the service folders, and whether a second one follows it.
    QTimer reask_;
    bool reaskAgain_ = false;
    bool owned_ = false;
    bool activatable_ = false;
    bool ownerAnswered_ = false;
    bool activatableAnswered_ = false;
    DBusReadRetry ownerQuestion_;
    DBusReadRetry activatableQuestion_;
    ObserverList<void()> observers_;
};

// Asks `bus` once, without waiting, whether `name` has an owner: `answered` is told on the main loop
// (false when the bus does not answer), unless `context` is gone by then.
void askDBusNameOwner(const QDBusConnection& bus, const QString& name, const QObject* context,
                      std::function<void(bool owned)> answered);

}  // namespace nimbrel
