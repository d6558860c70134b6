/*
 * Keeps a table of player names and their owners in step with the bus and passes on changes.
 * setFollowing() and the settling of the bus both lead to startOver(), which raises the generation
 * and, when following, asks for the names; learnNames() and learnOwners() count the open answers
 * in unanswered_, and finishLearning() releases the waiting work at zero. Signals arrive meanwhile
 * through ownerChanged() and heardPlayer(), and win over slower answers. Calls that expect an
 * answer go through a PendingCall, which owns itself until it is answered.
 */
#include "platform/mpris/MprisBus.h"

#include <cstddef>
#include <utility>

#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <QStringList>

#include "platform/dbus/DBusAsyncCall.h"
#include "platform/dbus/DBusProperties.h"

namespace nimbrel {

namespace {

const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString busPath = QStringLiteral("/org/freedesktop/DBus");
// More player names than any desktop has; those past it are not followed.
constexpr std::size_t maximumPlayerNames = 64;

bool isPlayerName(const QString& name) {
    return name.startsWith(QLatin1String(MprisBus::namePrefix));
}

// The first argument of a reply, when the call was answered.
QVariant firstArgument(const std::optional<QDBusMessage>& reply) {
    // An error, a cancelled call and a reply without arguments all give an invalid QVariant, which
    // converts to an empty string or list. A failed call thus reads as "no names" or "no owner",
    // and the learning still comes to its end.
    if (!reply || reply->type() != QDBusMessage::ReplyMessage || reply->arguments().isEmpty()) {
        return {};
    }
    return reply->arguments().constFirst();
}

// One call that does not block, answered exactly once: by its reply or error, or by a stop request that
// comes first. Deletes itself once answered.
class PendingCall final : public QObject {
public:
    static void start(const QDBusConnection& bus, const QDBusMessage& message, std::chrono::milliseconds timeout,
                      const std::stop_token& token, MprisBus::Answered answered) {
        // A token already stopped is answered inside this call, before start() returns, so callers
        // must have their state ready by then.
        if (token.stop_requested()) {
            answered(std::nullopt);
            return;
        }
        new PendingCall(dbusAsyncCall(bus, message, static_cast<int>(timeout.count())), token, std::move(answered));
    }

private:
    PendingCall(const QDBusPendingCall& call, const std::stop_token& token, MprisBus::Answered answered)
        : watcher_(call), answered_(std::move(answered)) {
        connect(&watcher_, &QDBusPendingCallWatcher::finished, this, [this] { finish(watcher_.reply()); });
        // Set up last, with answered_ in place, since a stop may call finish() at once. It is also
        // the last member and so is destroyed first, which keeps a stop from reaching a
        // half-destroyed object.
        cancellation_.emplace(token, std::function<void()>([this] { finish(std::nullopt); }));
    }

    void finish(std::optional<QDBusMessage> reply) {
        // A reply can still arrive between a stop and the deletion, as the object lives until the
        // event loop runs again.
        if (finished_) {
            return;
        }
        finished_ = true;
        // Not `delete`: finish() runs inside a signal of watcher_ or inside cancellation_, both
        // members of this object.
        deleteLater();
        answered_(std::move(reply));
    }

    QDBusPendingCallWatcher watcher_;
    MprisBus::Answered answered_;
    bool finished_ = false;
    std::optional<std::stop_callback<std::function<void()>>> cancellation_;
};

}  // namespace

MprisBus::MprisBus(std::shared_ptr<DesktopBus> bus, std::chrono::milliseconds callTimeout)
    : bus_(std::move(bus)), callTimeout_(callTimeout), watcher_(new QDBusServiceWatcher(this)) {
    watcher_->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, &MprisBus::ownerChanged);
    // Following may have been switched on before the bus settled. startOver() then held back the
    // learning, and this callback starts it on the settled connection.
    settled_ = bus_->whenSettled([this](QDBusConnection connection) {
        watcher_->setConnection(connection);
        if (following_) {
            connectSignals(true);
            startOver();
        }
    });
}

MprisBus::~MprisBus() {
    // Cuts the signals and runs the waiting work while the members still exist, so that the work
    // sees an empty table and is not lost.
    setFollowing(false);
}

void MprisBus::setFollowing(bool following) {
    if (following == following_) {
        return;
    }
    // Set before the rest: startOver() and isLearning() read it, and the work run at the end of
    // this method must find the learning over, or it would queue itself again.
    following_ = following;
    // The watcher's pattern becomes a match on the namespace "org.mpris.MediaPlayer2", which the bus takes
    // only without a final dot.
    watcher_->setWatchedServices(following ? QStringList{QStringLiteral("org.mpris.MediaPlayer2*")} : QStringList());
    connectSignals(following);
    startOver();
    if (!following) {
        runWaitingWork();
    }
}

void MprisBus::startOver() {
    // Answers on their way carry the old number and are dropped by learning(), so the count can
    // start again at 0.
    ++generation_;
    owners_.clear();
    activatable_.clear();
    changedWhileLearning_.clear();
    unanswered_ = 0;
    if (following_ && bus_->isSettled()) {
        learnNames();
    }
}

void MprisBus::connectSignals(bool connect) {
    const QString path = QLatin1String(objectPath);
    const QString player = QLatin1String(playerInterface);
    const char* const slot = SLOT(heardPlayer(QDBusMessage));
    QDBusConnection bus = bus_->connection();
    if (connect) {
        // The empty service name takes the signal from any sender, as players come and go;
        // heardPlayer() sorts the senders out.
        bus.connect(QString(), path, QString::fromLatin1(dbusPropertiesInterface), QStringLiteral("PropertiesChanged"),
                    this, slot);
        bus.connect(QString(), path, player, QStringLiteral("Seeked"), this, slot);
    } else {
        bus.disconnect(QString(), path, QString::fromLatin1(dbusPropertiesInterface),
                       QStringLiteral("PropertiesChanged"), this, slot);
        bus.disconnect(QString(), path, player, QStringLiteral("Seeked"), this, slot);
    }
}

// The answers hold the bus weakly: it may go while they are on their way.
void MprisBus::learnNames() {
    const QPointer<MprisBus> self(this);
    const std::uint64_t generation = generation_;
    unanswered_ = 2;
    call(busCall(QStringLiteral("ListNames")), {}, [self, generation](const std::optional<QDBusMessage>& reply) {
        if (MprisBus* const bus = learning(self, generation)) {
            bus->learnOwners(firstArgument(reply).toStringList(), generation);
        }
    });
    call(busCall(QStringLiteral("ListActivatableNames")), {},
         [self, generation](const std::optional<QDBusMessage>& reply) {
             MprisBus* const bus = learning(self, generation);
             if (bus == nullptr) {
                 return;
             }
             for (const QString& name : firstArgument(reply).toStringList()) {
                 if (isPlayerName(name) && bus->activatable_.size() < maximumPlayerNames) {
                     bus->activatable_.insert(name);
                 }
             }
             bus->finishLearning(generation);
         });
}

void MprisBus::learnOwners(const QStringList& names, std::uint64_t generation) {
    const QPointer<MprisBus> self(this);
    std::size_t asked = 0;
    for (const QString& name : names) {
        if (!isPlayerName(name) || asked == maximumPlayerNames) {
            continue;
        }
        ++asked;
        // Counted before the list's own answer is ticked off below: with three players and the
        // other list still open, the count goes 2, 5, then 4, and cannot reach 0 while an owner is
        // still being asked for.
        ++unanswered_;
        QDBusMessage getOwner = busCall(QStringLiteral("GetNameOwner"));
        getOwner << name;
        call(getOwner, {}, [self, generation, name](const std::optional<QDBusMessage>& reply) {
            MprisBus* const bus = learning(self, generation);
            if (bus == nullptr) {
                return;
            }
            const QString owner = firstArgument(reply).toString();
            // A name that changed hands meanwhile keeps what ownerChanged() stored, or stays
            // absent if its owner left.
            if (!owner.isEmpty() && !bus->changedWhileLearning_.contains(name)) {
                bus->owners_[name] = owner;
            }
            bus->finishLearning(generation);
        });
    }
    finishLearning(generation);
}

MprisBus* MprisBus::learning(const QPointer<MprisBus>& bus, std::uint64_t generation) {
    MprisBus* const answered = bus.data();
    return answered != nullptr && answered->generation_ == generation ? answered : nullptr;
}

void MprisBus::finishLearning(std::uint64_t generation) {
    // The generation is compared first, so a late answer does not lower the count of a newer
    // learning.
    if (generation != generation_ || --unanswered_ > 0) {
        return;
    }
    changedWhileLearning_.clear();
    runWaitingWork();
}

void MprisBus::runWaitingWork() {
    // The list is taken out first: work may call whenNamesKnown() or setFollowing() and so change
    // waitingWork_ during the loop.
    for (const auto& work : std::exchange(waitingWork_, {})) {
        work();
    }
}

void MprisBus::whenNamesKnown(std::function<void()> work) {
    if (isLearning()) {
        waitingWork_.push_back(std::move(work));
        return;
    }
    work();
}

std::vector<QString> MprisBus::ownedNames() const {
    std::vector<QString> names;
    for (const auto& [name, owner] : owners_) {
        names.push_back(name);
    }
    return names;
}

std::optional<QString> MprisBus::owner(const QString& name) const {
    const auto found = owners_.find(name);
    return found == owners_.end() ? std::nullopt : std::optional(found->second);
}

std::vector<QString> MprisBus::activatableNames() const {
    return {activatable_.begin(), activatable_.end()};
}

Subscription MprisBus::addChangeObserver(ChangeObserver observer) {
    return changeObservers_.add(std::move(observer));
}

void MprisBus::call(const QDBusMessage& message, const std::stop_token& token, Answered answered) const {
    PendingCall::start(bus_->connection(), message, callTimeout_, token, std::move(answered));
}

void MprisBus::send(const QDBusMessage& message) const {
    bus_->connection().send(message);
}

QDBusMessage MprisBus::busCall(const QString& method) {
    return QDBusMessage::createMethodCall(busService, busPath, busService, method);
}

void MprisBus::heardPlayer(const QDBusMessage& message) {
    if (message.member() == QStringLiteral("PropertiesChanged") &&
        message.arguments().value(0).toString() != QLatin1String(playerInterface)) {
        return;
    }
    // Anyone may send a signal from this path: only the owner of a player's name speaks for it.
    const QString sender = message.service();
    // Gathered first, since an observer may change owners_ while it is told. One process may own
    // several names, and each is reported.
    std::vector<QString> changed;
    for (const auto& [name, owner] : owners_) {
        if (owner == sender) {
            changed.push_back(name);
        }
    }
    for (const QString& name : changed) {
        changeObservers_.notify(name);
    }
}

void MprisBus::ownerChanged(const QString& name, const QString&, const QString& newOwner) {
    if (!following_ || !isPlayerName(name)) {
        return;
    }
    if (unanswered_ > 0) {
        changedWhileLearning_.insert(name);
    }
    if (newOwner.isEmpty()) {
        owners_.erase(name);
    } else if (owners_.contains(name) || owners_.size() < maximumPlayerNames) {
        // A known name may change owner even at the limit of 64; only a 65th name is turned away.
        owners_[name] = newOwner;
    }
    changeObservers_.notify(name);
}

}  // namespace nimbrel
