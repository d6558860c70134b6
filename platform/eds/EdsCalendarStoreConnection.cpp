#include "platform/eds/EdsCalendarStoreConnection.h"

#include <utility>

namespace nimbrel {

template <typename Snapshot>
std::function<void(Snapshot)> EdsCalendarStoreConnection::deliverer(
    std::shared_ptr<Executor> main, WeakReference<EdsCalendarStoreConnection> connection,
    Side<Snapshot> EdsCalendarStoreConnection::*side) {
    return [main = std::move(main), connection = std::move(connection), side](Snapshot snapshot) {
        main->post([connection, side, snapshot = std::move(snapshot)]() mutable {
            if (EdsCalendarStoreConnection* const alive = connection.get()) {
                (alive->*side).snapshot = std::move(snapshot);
                (alive->*side).observers.notify();
            }
        });
    };
}

EdsCalendarStoreConnection::EdsCalendarStoreConnection(std::shared_ptr<Executor> mainExecutor)
    : mainExecutor_(std::move(mainExecutor)) {
    thread_.invoke([this, main = mainExecutor_, connection = lifetime_.weak()] {
        session_ = std::make_unique<EdsCalendarSession>(EdsCalendarSession::Publish{
            .calendars = deliverer(main, connection, &EdsCalendarStoreConnection::calendars_),
            .taskLists = deliverer(main, connection, &EdsCalendarStoreConnection::taskLists_)});
        session_->start();
    });
}

EdsCalendarStoreConnection::~EdsCalendarStoreConnection() {
    thread_.invoke([this] { session_.reset(); });
}

void EdsCalendarStoreConnection::invoke(std::function<void(EdsCalendarSession&)> work) {
    thread_.invoke([this, work = std::move(work)] { work(*session_); });
}

Subscription EdsCalendarStoreConnection::observeCalendars(std::function<void()> observer) {
    return calendars_.observers.add(std::move(observer));
}

Subscription EdsCalendarStoreConnection::observeTaskLists(std::function<void()> observer) {
    return taskLists_.observers.add(std::move(observer));
}

}  // namespace nimbrel
