#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Subscription.h"
#include "platform/eds/EdsCalendarSession.h"
#include "platform/eds/GLibWorkerThread.h"

namespace nimbrel {

// The program's one connection to the desktop's calendar store, shared by the clients of its calendars
// and of its task lists: the session on a GLib thread of its own, and on the main thread the last
// snapshots the session handed on of each side, whose observers hear of each new one. Made, used and
// destroyed on the main thread; the executor outlives the posts it is given.
class EdsCalendarStoreConnection {
public:
    explicit EdsCalendarStoreConnection(std::shared_ptr<Executor> mainExecutor);
    // Ends the session on its thread, then the thread.
    ~EdsCalendarStoreConnection();
    EdsCalendarStoreConnection(const EdsCalendarStoreConnection&) = delete;
    EdsCalendarStoreConnection& operator=(const EdsCalendarStoreConnection&) = delete;

    // Runs `work` with the session on its thread.
    void invoke(std::function<void(EdsCalendarSession&)> work);
    // Where the answers of the session's work are posted.
    std::shared_ptr<Executor> mainExecutor() const { return mainExecutor_; }
    // What the session calls to answer: it hands the result on to `answer` in a later turn of the main thread.
    template <typename Result>
    std::function<void(Result)> answeringOnMain(std::function<void(Result)> answer) const {
        return [main = mainExecutor_, answer = std::move(answer)](Result result) {
            main->post([answer, result = std::move(result)] { answer(result); });
        };
    }

    const EdsCalendarSnapshot& calendars() const { return calendars_.snapshot; }
    const EdsTaskListSnapshot& taskLists() const { return taskLists_.snapshot; }
    // Called on the main thread after each new snapshot of that side, while the subscription lives.
    [[nodiscard]] Subscription observeCalendars(std::function<void()> observer);
    [[nodiscard]] Subscription observeTaskLists(std::function<void()> observer);

private:
    template <typename Snapshot>
    struct Side {
        Snapshot snapshot{};
        ObserverList<void()> observers;
    };
    // What hands the session's snapshots of one side to the main thread, into `side` while the connection
    // lives.
    template <typename Snapshot>
    static std::function<void(Snapshot)> deliverer(std::shared_ptr<Executor> main,
                                                   WeakReference<EdsCalendarStoreConnection> connection,
                                                   Side<Snapshot> EdsCalendarStoreConnection::*side);

    std::shared_ptr<Executor> mainExecutor_;
    // Main-thread state; the session thread's posts reach it through the lifetime guard.
    Side<EdsCalendarSnapshot> calendars_;
    Side<EdsTaskListSnapshot> taskLists_;
    // Made, used and destroyed on the thread.
    std::unique_ptr<EdsCalendarSession> session_;
    // Stops (with the session gone) before the rest goes.
    GLibWorkerThread thread_;
    LifetimeGuard<EdsCalendarStoreConnection> lifetime_{this, "EdsCalendarStoreConnection"};
};

}  // namespace nimbrel
