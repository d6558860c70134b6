#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Subscription.h"
#include "platform/dbus/DBusReadRetry.h"
#include "platform/dbus/DesktopBus.h"

class QDBusServiceWatcher;
class QFileSystemWatcher;

namespace nimbrel {

// Whether a service is there on a bus: its name has an owner, or, where the watch is told to count it,
// the bus can start it. Every client of a followed service, its chooser's report and its reads
// (DBusReadRetry) learn it here. Once the bus is settled (DesktopBus), it is asked once without waiting
// (the answers come on the main loop), then the name's owner changes are followed; nothing is started. A question the
// bus fails to answer, or has not answered within 5 s, is asked again (DBusReadRetry); a failure answers it, lateness
// does not (a late answer is taken when it comes). Until the first answers the service counts as not
// there. The bus tells no one when a name becomes one it can start: where the folders of the bus's service
// files are given, a change in one of them (a package installed) has the bus asked again, half a second
// after the last change and once more five seconds later, as the bus reads its folders anew on its own
// time. Main thread only.
class DBusNameOwnerWatch final : public QObject {
    Q_OBJECT

public:
    // Whether a name the bus can start counts as the service being there (a service the bus starts on
    // demand), or only an owner does.
    enum class Startable { ignored, counted };

    // Follows `name` on `bus` once the bus is settled; where startable names count, also the folders of
    // `serviceFolders` that exist then (as the bus itself does).
    DBusNameOwnerWatch(std::shared_ptr<DesktopBus> bus, const QString& name, Startable startable = Startable::ignored,
                       std::vector<std::filesystem::path> serviceFolders = {});

    const QString& name() const { return name_; }
    const std::shared_ptr<DesktopBus>& bus() const { return bus_; }
    // Whether the name has an owner now, as far as the answers and owner changes heard so far tell.
    bool hasOwner() const { return owned_; }
    // Whether the service is there: the name has an owner, or the bus can start it where that counts.
    bool isPresent() const { return owned_ || startable_; }
    // The first questions (whether the name has an owner, and whether the bus can start it where that
    // counts) are answered, or failed.
    bool hasAnswered() const { return ownerAnswered_ && startableAnswered_; }

    // Told each owner change the bus announces, after the watch took it: `owned` when the name gained an
    // owner or passed to another, false when it lost its owner. Not told the first answer.
    [[nodiscard]] Subscription addOwnerObserver(std::function<void(bool owned)> observer) {
        return ownerObservers_.add(std::move(observer));
    }
    // Told after each change of `isPresent()` or `hasAnswered()`.
    [[nodiscard]] Subscription addPresenceObserver(std::function<void()> observer) {
        return presenceObservers_.add(std::move(observer));
    }
    // Runs `then` once the bus has said whether the name has an owner, or has failed to (at once when it
    // has already); never once the watch is gone.
    void whenAnswered(std::function<void()> then);

    // The folders a session bus reads its service files from, by the environment (the XDG base directories).
    static std::vector<std::filesystem::path> sessionServiceFolders();

private:
    void follow(QDBusConnection bus, Startable startable, const std::vector<std::filesystem::path>& folders);
    void askOwner();
    void askStartable();
    void ownerAnswered();
    void followServiceFolders(const std::vector<std::filesystem::path>& folders);
    // Runs `change`, then tells the presence observers when what they read changed.
    template <typename Change>
    void telling(const Change& change);

    std::shared_ptr<DesktopBus> bus_;
    QString name_;
    // Made once the bus is settled.
    QDBusServiceWatcher* watcher_ = nullptr;
    QFileSystemWatcher* serviceFiles_ = nullptr;
    // The next question after a change of the service folders, and whether a second one follows it.
    QTimer reask_;
    bool reaskAgain_ = false;
    bool owned_ = false;
    bool startable_ = false;
    bool ownerAnswered_ = false;
    bool startableAnswered_ = true;
    std::vector<std::function<void()>> waitingForAnswer_;
    ObserverList<void(bool owned)> ownerObservers_;
    ObserverList<void()> presenceObservers_;
    DBusReadRetry ownerQuestion_;
    DBusReadRetry startableQuestion_;
    Subscription settled_;
};

// The backend name in the diagnostics report of a facility served by the service that `service` watches:
// `backend` while the service is there, "unavailable" otherwise; asked anew at each report.
std::function<std::string()> presenceBackendName(std::shared_ptr<const DBusNameOwnerWatch> service,
                                                 std::string backend);

}  // namespace nimbrel
