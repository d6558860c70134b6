#include "platform/eds/EdsCalendarStoreConnection.h"

#include <utility>

namespace nimbrel {

template <typename Snapshot>
std::function<void(Snapshot)> EdsCalendarStoreConnection::deliverer(std::shared_ptr<Executor> main,
                                                                    std::weak_ptr<Held> weak,
                                                                    Side<Snapshot> Held::*side) {
    return [main = std::move(main), weak = std::move(weak), side](Snapshot snapshot) {
        main->post([weak, side, snapshot = std::move(snapshot)]() mutable {
            if (const auto held = weak.lock()) {
                ((*held).*side).snapshot = std::move(snapshot);
                ((*held).*side).observers.notify();
            }
        });
    };
}

EdsCalendarStoreConnection::EdsCalendarStoreConnection(std::shared_ptr<Executor> mainExecutor)
    : mainExecutor_(std::move(mainExecutor)), held_(std::make_shared<Held>()) {
    thread_.invoke([this, main = mainExecutor_, weak = std::weak_ptr<Held>(held_)] {
        session_ = std::make_shared<EdsCalendarSession>(
            EdsCalendarSession::Publish{.calendars = deliverer(main, weak, &Held::calendars),
                                        .taskLists = deliverer(main, weak, &Held::taskLists)});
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
    return held_->calendars.observers.add(std::move(observer));
}

Subscription EdsCalendarStoreConnection::observeTaskLists(std::function<void()> observer) {
    return held_->taskLists.observers.add(std::move(observer));
}

}  // namespace nimbrel
