#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Subscription.h"
#include "platform/dbus/DBusNameOwnerWatch.h"
#include "platform/eds/EdsCalendarSession.h"
#include "platform/eds/EdsLibraries.h"
#include "platform/eds/GLibWorkerThread.h"

namespace nimbrel {

// The program's one connection to the desktop's calendar store, shared by the clients of its calendars
// and of its task lists. It follows whether the store is offered on the session bus (its source
// registry's name has an owner, or the bus can start it: a `DBusNameOwnerWatch` on the session bus once
// it is settled, with the bus's service folders) and opens once the store is offered and a client needs it (`open`):
// then it starts a GLib thread of its own, where it opens the store's client libraries and starts the
// session, which follows the store from there on. Nothing of the store is mapped, started or asked before
// (a switched-off source starts nothing). On the main thread it keeps the last snapshot of each side, whose
// observers hear of each new one: until the session speaks, the snapshots say whether the store's
// presence is still unknown or the store is unavailable ("no calendar store on this desktop", or its
// libraries missing).
// Each change of the store's availability is one line of the log (category `sources`).
// Made, used and destroyed on the main thread; the executor outlives the posts it is given.
class EdsCalendarStoreConnection {
public:
    // The store's client libraries, opened at the first call (on the store's thread).
    using Libraries = std::function<const EdsLibraries&()>;
    // The unavailable details while the session has not started.
    static constexpr const char* absentDetail = "no calendar store on this desktop";
    static constexpr const char* librariesMissingDetail = "the calendar store's libraries could not be opened";

    EdsCalendarStoreConnection(std::shared_ptr<Executor> mainExecutor, std::shared_ptr<DesktopBus> sessionBus,
                               Libraries libraries = &EdsLibraries::installed);
    // Ends the session on its thread, then the thread.
    ~EdsCalendarStoreConnection();
    EdsCalendarStoreConnection(const EdsCalendarStoreConnection&) = delete;
    EdsCalendarStoreConnection& operator=(const EdsCalendarStoreConnection&) = delete;

    // The store is needed from now on: the session starts as soon as the store is offered.
    void open();
    // Whether `open` was called.
    bool isOpen() const { return needed_; }
    // Whether the store is offered on the session bus (its registry's name has an owner, or the bus can start
    // it); none until the bus has answered. Asking starts nothing.
    std::optional<bool> isOffered() const;
    // Called on the main thread after each change of what `isOffered` answers, once the snapshots tell it,
    // while the subscription lives.
    [[nodiscard]] Subscription observeOffer(std::function<void()> observer);
    // Runs `work` with the session on its thread; false, with nothing run, while the session has not started
    // (its libraries are still being opened on its thread, or could not be).
    bool invoke(std::function<void(EdsCalendarSession&)> work);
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
    // Starts the session when the store is offered and needed, else says in both snapshots what is known.
    void follow();
    void startSession();
    void librariesMissing(const std::string& failure);
    // Both snapshots say `availability`, and their observers hear of it.
    void tell(const EdsStoreAvailability& availability);
    // Logs a change of the store's availability: one line when it becomes unavailable (with the detail)
    // and when it answers again.
    static void logChange(const EdsStoreAvailability& before, const EdsStoreAvailability& after);

    std::shared_ptr<Executor> mainExecutor_;
    Libraries libraries_;
    std::unique_ptr<DBusNameOwnerWatch> registry_;
    Subscription registryChanges_;
    bool needed_ = false;
    std::optional<std::string> librariesFailure_;
    // Set once the session has been made on its thread.
    bool sessionStarted_ = false;
    // Main-thread state; the session thread's posts reach it through the lifetime guard.
    Side<EdsCalendarSnapshot> calendars_;
    Side<EdsTaskListSnapshot> taskLists_;
    // Made, used and destroyed on the thread.
    std::unique_ptr<EdsCalendarSession> session_;
    // Started with the session; stops (with the session gone) before the rest goes.
    std::optional<GLibWorkerThread> thread_;
    LifetimeGuard<EdsCalendarStoreConnection> lifetime_{this, "EdsCalendarStoreConnection"};
};

}  // namespace nimbrel
