#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/MediaCall.h"
#include "app/todos/TaskDueClock.h"
#include "app/todos/ToDoHub.h"
#include "app/todos/ToDoProviding.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Task.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/HUDSource.h"
#include "core/time/TimeSource.h"

namespace nimbrel {

// The content source of the to-dos. While it runs it keeps the ToDoHub in step with the Today list it
// reads through its provider: at start, every 240 s and at each midnight (today's list changes with the
// day), when the to-do application leaves the front, when the computer wakes, when the provider's store
// tells of a change, and on request. It completes to-dos on request, and announces a "tasks.today" peek
// when the list grows or more to-dos are overdue, its dues judged at the moment it is announced.
//
// Late answers are recognised by the enabled flag and a generation raised by every start and stop, never
// by locks: a read or completion that began under another generation writes nothing. Refreshes are not
// queued: the one that ends last decides. Main thread only: every task holds the source weakly and
// sleeps on the injected clock.
class ToDoSource final : public HUDSource {
    class Passkey {
        friend class ToDoSource;
        explicit Passkey() = default;
    };

public:
    static constexpr std::size_t streamCapacity = 4;
    static constexpr Duration pollPeriod = Duration::seconds(240);
    static constexpr Duration peekDuration = Duration::seconds(5);
    static constexpr Duration staleAfter = Duration::seconds(240);

    // The clocks and the main executor outlive the source.
    static std::shared_ptr<ToDoSource> create(TimeSource& timeSource, TaskDueClock dueClock, Executor& mainExecutor,
                                              std::shared_ptr<ToDoProviding> provider);
    ToDoSource(Passkey, TimeSource& timeSource, TaskDueClock dueClock, Executor& mainExecutor,
               std::shared_ptr<ToDoProviding> provider);

    const ToDoHub& hub() const { return hub_; }
    // Where the hub's dues are judged from.
    const TaskDueClock& dueClock() const { return dueClock_; }
    ToDoProviding& provider() const { return *provider_; }

    // --- HUDSource ---------------------------------------------------------------------------------------
    const SourceID& id() const override { return SourceID::tasks(); }
    std::shared_ptr<SourceEventStream::Stream> events() override;
    // Disabled while stopped; unsupported without the application; needing permission while the last read
    // was refused; active otherwise.
    SourceCapabilities capabilities() const override;
    void start() override;
    void stop() noexcept override;

    // --- Requests ----------------------------------------------------------------------------------------
    // Reads the list once; with `showLoading` the hub shows progress meanwhile (when the application is
    // installed). Nothing while stopped.
    void refresh(bool showLoading);
    // Completes the to-do and reads the list again; nothing while stopped or while that to-do is already
    // being completed.
    void completeTask(const std::string& id);
    // The application in front now; the list is read again when the to-do application left the front.
    void noteFrontmostApplication(const std::optional<std::string>& application);
    void noteWake() { refresh(false); }
    void noteStoreChanged() { refresh(false); }

    // Whether a to-do peek of this source still says what the list holds now: the same counts and the same
    // highlighted to-do. A peek that waited while to-dos were completed or changed says so no longer; any
    // other event is true as far as this source knows.
    bool peekStillTrue(const HUDEvent& event) const;

private:
    void apply(const ToDoFetchResult& result);
    void emitPeekIfNeeded(const std::vector<TaskItem>& tasks);
    // Starts the task `start` makes of a request number, kept until it ends or the source stops.
    template <typename Start>
    void launch(Start start);

    static MediaCall<bool> refreshing(WeakReference<ToDoSource> owner, bool showLoading);
    static Task refreshTask(WeakReference<ToDoSource> owner, bool showLoading, std::uint64_t request);
    static Task completion(WeakReference<ToDoSource> owner, std::string id, std::uint64_t request);
    static Task pollLoop(WeakReference<ToDoSource> owner, TimeSource& timeSource);
    // Until the next poll: the poll period, or less when the day ends sooner.
    Duration untilNextPoll() const;

    TimeSource& timeSource_;
    TaskDueClock dueClock_;
    std::shared_ptr<ToDoProviding> provider_;
    ToDoHub hub_;
    SourceEventStream stream_;
    TaskHandle pollTask_;
    // The refreshes and completions under way, each erased by itself when it ends.
    std::map<std::uint64_t, TaskHandle> requests_;
    std::uint64_t nextRequest_ = 0;
    std::optional<std::string> lastFrontmost_;
    bool enabled_ = false;
    std::uint64_t lifecycleGeneration_ = 0;
    bool consentDenied_ = false;
    int consecutiveFailures_ = 0;
    bool didInitialPeek_ = false;
    int lastCount_ = 0;
    int lastOverdue_ = 0;
    ThreadAffinity affinity_{"ToDoSource"};
    LifetimeGuard<ToDoSource> lifetime_{this, "ToDoSource"};
};

}  // namespace nimbrel
