/*
 * Links the main thread with the store's session, which runs on a thread of its own. `follow` runs
 * when the registry's presence changes and at the first `open`, and starts the session once the
 * store is both offered and needed; until then `tell` writes what is known into both snapshots.
 * From there on the session's snapshots come back through `deliverer`, which replaces the last one
 * and wakes the observers, while `invoke` queues work for the session. Only the session's thread
 * touches `session_`.
 */
#include "platform/eds/EdsCalendarStoreConnection.h"

#include <type_traits>
#include <utility>

#include <QString>

#include "platform/AppLogger.h"

namespace nimbrel {

// Static, with no `this` captured: the function runs on the session's thread, where the main
// thread's state may not be touched, and the weak reference is looked up only in the post on the
// main thread.
template <typename Snapshot>
std::function<void(Snapshot)> EdsCalendarStoreConnection::deliverer(
    std::shared_ptr<Executor> main, WeakReference<EdsCalendarStoreConnection> connection,
    Side<Snapshot> EdsCalendarStoreConnection::*side) {
    return [main = std::move(main), connection = std::move(connection), side](Snapshot snapshot) {
        main->post([connection, side, snapshot = std::move(snapshot)]() mutable {
            if (EdsCalendarStoreConnection* const alive = connection.get()) {
                // After the swap `snapshot` holds the replaced one, which `logChange` takes as the
                // state before.
                std::swap((alive->*side).snapshot, snapshot);
                // Logged for the calendars' side alone, so a change that both sides carry gives
                // one line.
                if constexpr (std::is_same_v<Snapshot, EdsCalendarSnapshot>) {
                    logChange(snapshot.availability, alive->calendars_.snapshot.availability);
                }
                (alive->*side).observers.notify();
                // The snapshot it replaced is let go of on the session's thread, not the main thread's.
                alive->thread_->invoke([replaced = std::make_shared<Snapshot>(std::move(snapshot))] {});
            }
        });
    };
}

EdsCalendarStoreConnection::EdsCalendarStoreConnection(std::shared_ptr<Executor> mainExecutor,
                                                       std::shared_ptr<DesktopBus> sessionBus, Libraries libraries)
    : mainExecutor_(std::move(mainExecutor)),
      libraries_(std::move(libraries)),
      registry_(std::make_unique<DBusNameOwnerWatch>(
          std::move(sessionBus), QLatin1String(EdsRegistryClient::registryBusName),
          DBusNameOwnerWatch::Startable::counted, DBusNameOwnerWatch::sessionServiceFolders())),
      registryChanges_(registry_->addPresenceObserver([this] { follow(); })) {}

EdsCalendarStoreConnection::~EdsCalendarStoreConnection() {
    // The session must be destroyed where it was made. The raw `this` holds because members go in
    // reverse order: `thread_` ends before `session_`, which is declared ahead of it.
    if (thread_) thread_->invoke([this] { session_.reset(); });
}

void EdsCalendarStoreConnection::open() {
    if (std::exchange(needed_, true)) return;
    follow();
}

// Once the session runs it follows the store itself, its registry leaving and coming back included.
void EdsCalendarStoreConnection::follow() {
    if (thread_ || !registry_->hasAnswered()) return;
    if (!registry_->isPresent()) {
        tell({.answered = true, .unavailableDetail = absentDetail});
    } else if (!needed_) {
        tell({});
    } else {
        startSession();
    }
}

// The libraries are opened on the store's thread (mapping them takes a while), then the session is made
// there; the main thread hears which came of it.
void EdsCalendarStoreConnection::startSession() {
    // The libraries are tried once: when the registry leaves and comes back after a failure, the
    // same detail is told without a new thread.
    if (librariesFailure_) {
        tell({.answered = true, .unavailableDetail = librariesMissingDetail});
        return;
    }
    tell({});
    thread_.emplace();
    thread_->invoke([this, libraries = libraries_, main = mainExecutor_, connection = lifetime_.weak()] {
        const EdsLibraries& opened = libraries();
        if (!opened.functions()) {
            main->post([connection, failure = opened.failure()] {
                if (EdsCalendarStoreConnection* const alive = connection.get()) alive->librariesMissing(failure);
            });
            return;
        }
        session_ = std::make_unique<EdsCalendarSession>(EdsCalendarSession::Publish{
            .calendars = deliverer(main, connection, &EdsCalendarStoreConnection::calendars_),
            .taskLists = deliverer(main, connection, &EdsCalendarStoreConnection::taskLists_)});
        session_->start();
        // Before the session's first snapshot, which it hands on in a later turn of its loop.
        main->post([connection] {
            if (EdsCalendarStoreConnection* const alive = connection.get()) alive->sessionStarted_ = true;
        });
    });
}

// The thread, which ran nothing else, ends; the store reads as unavailable from now on.
void EdsCalendarStoreConnection::librariesMissing(const std::string& failure) {
    librariesFailure_ = failure;
    AppLogger::sources().error(
        QStringLiteral("calendar store libraries could not be opened: %1").arg(QString::fromStdString(failure)));
    // With `thread_` empty, `follow` acts again, so a registry that leaves after this is still
    // told as absent.
    thread_.reset();
    tell({.answered = true, .unavailableDetail = librariesMissingDetail});
}

void EdsCalendarStoreConnection::logChange(const EdsStoreAvailability& before, const EdsStoreAvailability& after) {
    // Going from unavailable to starting passes this test but logs nothing below, as there is
    // neither a detail nor an answer; the line comes when the registry answers.
    if (before.unavailableDetail == after.unavailableDetail && (before.answered || !after.answered)) return;
    if (after.unavailableDetail) {
        AppLogger::sources().notice(
            QStringLiteral("calendar store unavailable: %1").arg(QString::fromStdString(*after.unavailableDetail)));
    } else if (after.answered) {
        AppLogger::sources().notice(QStringLiteral("calendar store answers"));
    }
}

void EdsCalendarStoreConnection::tell(const EdsStoreAvailability& availability) {
    if (calendars_.snapshot.availability == availability && taskLists_.snapshot.availability == availability) return;
    logChange(calendars_.snapshot.availability, availability);
    // The fresh snapshots drop calendars, events and tasks too. Both are set before either side's
    // observers run, so an observer that reads the other side sees the same availability.
    calendars_.snapshot = {.availability = availability};
    taskLists_.snapshot = {.availability = availability};
    calendars_.observers.notify();
    taskLists_.observers.notify();
}

bool EdsCalendarStoreConnection::invoke(std::function<void(EdsCalendarSession&)> work) {
    if (!sessionStarted_) return false;
    // `session_` needs no check: the flag is set by a post made after the session was stored on
    // that thread, and nothing clears it.
    thread_->invoke([this, work = std::move(work)] { work(*session_); });
    return true;
}

std::optional<bool> EdsCalendarStoreConnection::isOffered() const {
    if (!registry_->hasAnswered()) return std::nullopt;
    return registry_->isPresent();
}

Subscription EdsCalendarStoreConnection::observeOffer(std::function<void()> observer) {
    return registry_->addPresenceObserver(std::move(observer));
}

Subscription EdsCalendarStoreConnection::observeCalendars(std::function<void()> observer) {
    return calendars_.observers.add(std::move(observer));
}

Subscription EdsCalendarStoreConnection::observeTaskLists(std::function<void()> observer) {
    return taskLists_.observers.add(std::move(observer));
}

}  // namespace nimbrel
