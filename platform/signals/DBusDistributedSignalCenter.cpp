/*
 * Turns login manager and screen saver reports into signals for observers and into one combined
 * lock reading. The session backend's lock callback goes straight to tell, while the screen savers
 * are followed once the session bus settles. Their later signals update screenSaverActive_ and
 * notify, whereas the answers to the first queries only fill in that state. sessionLockReading
 * combines it with the backend's hint on demand.
 */
#include "platform/signals/DBusDistributedSignalCenter.h"

#include "platform/dbus/DBusAsyncCall.h"

#include <array>
#include <utility>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace nimbrel {

namespace {

struct ScreenSaverService {
    const char* name;
    const char* path;
};

// The screen savers' names, each at its object path with an interface of the same name.
constexpr std::array<ScreenSaverService, 2> screenSaverServices{{
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"},
}};

constexpr int screenSaverCallTimeoutMs = 3000;

}  // namespace

DBusDistributedSignalCenter::DBusDistributedSignalCenter(std::shared_ptr<DesktopBus> systemBus,
                                                         const std::shared_ptr<DesktopBus>& sessionBus)
    : session_(
          std::move(systemBus), [](WorkspaceEvent) {},
          [this](bool locked) {
              tell(locked ? DistributedSignal::screenIsLocked : DistributedSignal::screenIsUnlocked);
          }) {
    // The subscription is kept as a member because the callback uses this object.
    sessionBusSettled_ =
        sessionBus->whenSettled([this](QDBusConnection connection) { followScreenSavers(connection); });
}

void DBusDistributedSignalCenter::followScreenSavers(QDBusConnection sessionBus) {
    for (const ScreenSaverService& screenSaver : screenSaverServices) {
        const QString name = QString::fromLatin1(screenSaver.name);
        const QString path = QString::fromLatin1(screenSaver.path);
        // Connected with the well-known name, so that Qt lets through only the signals of its current owner.
        sessionBus.connect(name, path, name, QStringLiteral("ActiveChanged"), this,
                           SLOT(screenSaverActiveChanged(bool)));
        // The query goes out after the signal is connected, so a change between the two is not
        // missed. The watcher is a child of this object, which frees it if no answer comes first.
        auto* watcher = new QDBusPendingCallWatcher(
            dbusAsyncCall(sessionBus, QDBusMessage::createMethodCall(name, path, name, QStringLiteral("GetActive")),
                          screenSaverCallTimeoutMs),
            this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            const QDBusPendingReply<bool> reply = *finished;
            // An error, such as a service that is not running, leaves the state as it was,
            // possibly still unknown.
            if (!reply.isError()) {
                screenSaverRead(reply.value());
            }
        });
    }
}

Subscription DBusDistributedSignalCenter::observe(DistributedSignal signal, std::function<void()> observer) {
    return observers_[signal].add(std::move(observer));
}

SessionLockReading DBusDistributedSignalCenter::sessionLockReading() const {
    const std::optional<bool> hint = session_.lockedReading();
    std::optional<bool> locked;
    // An empty optional does not equal true, so an unknown source cannot lock the reading.
    if (hint == true || screenSaverActive_ == true) {
        locked = true;
    } else if (hint || screenSaverActive_) {
        // This branch tests whether a value is present, not what it is: a hint of false with no
        // screen saver answer reads as unlocked, and with both absent the result stays empty.
        locked = false;
    }
    return {.isOnConsole = session_.activeReading(), .isScreenLocked = locked};
}

void DBusDistributedSignalCenter::screenSaverActiveChanged(bool active) {
    // Stored before telling, so an observer that asks for the reading gets the new state.
    screenSaverActive_ = active;
    tell(active ? DistributedSignal::screenLockUIIsShown : DistributedSignal::screenLockUIIsHidden);
    tell(active ? DistributedSignal::screensaverDidStart : DistributedSignal::screensaverDidStop);
}

// Observers are not told, since this is the state found at the start and not a change.
void DBusDistributedSignalCenter::screenSaverRead(bool active) {
    // Of the two screen savers' answers, a running one counts.
    screenSaverActive_ = screenSaverActive_.value_or(false) || active;
}

void DBusDistributedSignalCenter::tell(DistributedSignal signal) {
    // Uses find so that a signal nobody has observed adds no empty list to the map.
    const auto observers = observers_.find(signal);
    if (observers != observers_.end()) {
        observers->second.notify();
    }
}

}  // namespace nimbrel
