#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <QString>

#include "core/concurrency/ObserverList.h"
#include "platform/dbus/DesktopBus.h"

class QDBusServiceWatcher;

namespace nimbrel {

// The MPRIS 2 players of one bus: the names "org.mpris.MediaPlayer2.<player>" and who owns each, which of
// them the bus can start, and the players' change signals. While it follows the bus it learns the names
// once (every call without blocking), then keeps them by NameOwnerChanged; a PropertiesChanged of the
// Player interface, or a Seeked, counts only when its sender owns a player's name now. Off, it listens to
// nothing and knows no player, so an idle program that asks no player is not woken by them. Following a bus
// still waiting, it is learning until the bus is settled, and then learns the names.
//
// Its calls never block: each waits at most the call time-out for its answer, and answers on the main
// thread. Main thread only, stop requests included.
class MprisBus final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* namePrefix = "org.mpris.MediaPlayer2.";
    static constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";

    // Gets the reply or error of a call, or none when the call was asked to stop first.
    using Answered = std::function<void(std::optional<QDBusMessage> reply)>;
    using ChangeObserver = std::function<void(const QString& name)>;

    explicit MprisBus(std::shared_ptr<DesktopBus> bus, std::chrono::milliseconds callTimeout = std::chrono::seconds(3));
    ~MprisBus() override;

    // Starts or ends following the bus. Starting learns the names afresh; ending runs the work that waits
    // for them (it then finds no player).
    void setFollowing(bool following);
    bool isFollowing() const { return following_; }
    // Whether the names are being learned: it follows the bus, and the bus is still waiting or the learning's
    // answers have not all come.
    bool isLearning() const { return following_ && (unanswered_ > 0 || !bus_->isSettled()); }
    // Runs `work` once the names are known: at once, unless the names are being learned.
    void whenNamesKnown(std::function<void()> work);
    // The players' names that have an owner, in name order.
    std::vector<QString> ownedNames() const;
    // The unique name of the name's owner; none when it has none.
    std::optional<QString> owner(const QString& name) const;
    // The players' names the bus can start, in name order.
    std::vector<QString> activatableNames() const;

    // Hears the name of a player that changed: its properties, its position, or who owns its name.
    [[nodiscard]] Subscription addChangeObserver(ChangeObserver observer);

    // Sends the call and hands `answered` its outcome once, on this thread; a stop request on `token`
    // first hands it none at once and drops the reply.
    void call(const QDBusMessage& message, const std::stop_token& token, Answered answered) const;
    // Sends the call; its answer is left unread.
    void send(const QDBusMessage& message) const;
    // A call of the bus itself (org.freedesktop.DBus).
    static QDBusMessage busCall(const QString& method);

private Q_SLOTS:
    void heardPlayer(const QDBusMessage& message);
    void ownerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    void connectSignals(bool connect);
    // Forgets what was learned, and learns the names when it follows a settled bus.
    void startOver();
    void learnNames();
    void learnOwners(const QStringList& names, std::uint64_t generation);
    void finishLearning(std::uint64_t generation);
    // The bus an answer of a learning is for, while the bus exists and that learning is its newest.
    static MprisBus* learning(const QPointer<MprisBus>& bus, std::uint64_t generation);
    void runWaitingWork();

    std::shared_ptr<DesktopBus> bus_;
    std::chrono::milliseconds callTimeout_;
    QDBusServiceWatcher* watcher_;
    bool following_ = false;
    // Moves on at every start and end of following; answers of an older learning are dropped.
    std::uint64_t generation_ = 0;
    // Answers the learning still waits for (names and activatable names, then each name's owner).
    int unanswered_ = 0;
    std::map<QString, QString> owners_;
    std::set<QString> activatable_;
    // Names whose owner changed while the learning ran: the signal is newer than the learning's answer.
    std::set<QString> changedWhileLearning_;
    std::vector<std::function<void()>> waitingWork_;
    ObserverList<void(const QString&)> changeObservers_;
    Subscription settled_;
};

}  // namespace nimbrel
