/*
 * Feeds the to-do hub from a provider and turns list growth into peek events. Polls, outside
 * prompts and completions all read through refreshing(), which hands an answer still valid for
 * this run to apply(); apply() writes the hub and, for a list that arrived, lets
 * emitPeekIfNeeded() compare it with the last one. Refreshes and completions are numbered in a
 * shared map, while the poll loop has its own handle. Each coroutine looks the source up again
 * after a wait, since it may have been stopped or destroyed meanwhile.
 */
#include "app/todos/ToDoSource.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>

#include "core/concurrency/CancellationError.h"
#include "core/events/HUDEvent.h"

namespace nimbrel {

namespace {

using State = ToDoHub::SourceState;
using Kind = ToDoFetchResult::Kind;

constexpr std::string_view tasksSemanticKey = "tasks.today";

// What a to-do peek of the list says at the moment `judge` sees.
TaskContent peekContent(const std::vector<TaskItem>& tasks, const TaskDueJudge& judge) {
    return {.todayCount = static_cast<int>(tasks.size()),
            .overdueCount = ToDoHub::overdueCount(tasks, judge),
            .highlight = ToDoHub::highlight(tasks, judge)};
}

// The shortest wait between polls, so that a clock read just before midnight never polls in a tight loop.
constexpr Duration shortestPollWait = Duration::seconds(1);

// The same counts and the same to-do under the same title, whatever its due says.
bool saysTheSame(const TaskContent& shown, const TaskContent& now) {
    // Two missing highlights compare equal, a missing and a present one do not. A highlight moved
    // from 10:00 to 11:00 still matches, a renamed one does not.
    const auto named = [](const std::optional<TaskItem>& task) {
        return task ? std::optional(std::pair(task->id, task->title)) : std::nullopt;
    };
    return shown.todayCount == now.todayCount && shown.overdueCount == now.overdueCount &&
           named(shown.highlight) == named(now.highlight);
}

}  // namespace

std::shared_ptr<ToDoSource> ToDoSource::create(TimeSource& timeSource, TaskDueClock dueClock, Executor& mainExecutor,
                                               std::shared_ptr<ToDoProviding> provider) {
    // make_shared needs a public constructor; the Passkey, which only this class can make, keeps
    // create() the one way in.
    return std::make_shared<ToDoSource>(Passkey(), timeSource, std::move(dueClock), mainExecutor, std::move(provider));
}

ToDoSource::ToDoSource(Passkey, TimeSource& timeSource, TaskDueClock dueClock, Executor& mainExecutor,
                       std::shared_ptr<ToDoProviding> provider)
    : timeSource_(timeSource),
      dueClock_(std::move(dueClock)),
      provider_(std::move(provider)),
      stream_(mainExecutor, streamCapacity) {}

std::shared_ptr<SourceEventStream::Stream> ToDoSource::events() {
    affinity_.check();
    return stream_.open();
}

SourceCapabilities ToDoSource::capabilities() const {
    affinity_.check();
    if (!enabled_) {
        return {.sourceID = id(), .state = CapabilityState::disabled};
    }
    if (!provider_->isInstalled()) {
        return {.sourceID = id(), .state = CapabilityState::unsupported, .detail = "no task list store"};
    }
    if (consentDenied_) {
        return {.sourceID = id(), .state = CapabilityState::needsPermission, .detail = "control refused"};
    }
    return {.sourceID = id(), .state = CapabilityState::active};
}

void ToDoSource::start() {
    affinity_.check();
    // The enabled flag alone cannot tell a restart from an unbroken run. A read begun under
    // generation 1 that returns after a stop (2) and a start (3) finds the flag true, but 3 is not
    // 1, so its answer is dropped.
    ++lifecycleGeneration_;
    enabled_ = true;
    hub_.setEnabled(true);
    hub_.setAvailable(provider_->isInstalled());
    hub_.setSourceState(provider_->isInstalled() ? State::loading : State::appUnavailable);
    pollTask_ = spawn(pollLoop(lifetime_.weak(), timeSource_));
    // The poll loop sleeps before it reads, so the first list comes from here. This must follow
    // setting enabled_, without which refresh() does nothing.
    refresh(false);
}

void ToDoSource::stop() noexcept {
    affinity_.check();
    ++lifecycleGeneration_;
    enabled_ = false;
    consentDenied_ = false;
    consecutiveFailures_ = 0;
    pollTask_ = TaskHandle();
    // The map is emptied before the handles are destroyed, so a task that ends in the course of it
    // finds no entry to erase and cannot alter the map being cleared.
    std::map<std::uint64_t, TaskHandle> cancelled = std::exchange(requests_, {});
    cancelled.clear();
    stream_.close();
    hub_.setTasks({});
    hub_.setAuthorized(false);
    hub_.setAvailable(false);
    hub_.setEnabled(false);
    hub_.setSourceState(State::disabled);
    hub_.clearCompleting();
    // Forgetting the last counts lets the next start announce a list that is the same as before.
    didInitialPeek_ = false;
    lastCount_ = 0;
    lastOverdue_ = 0;
}

template <typename Start>
void ToDoSource::launch(Start start) {
    const std::uint64_t request = ++nextRequest_;
    // The entry goes in before the task is spawned, because the task may end inside spawn() and
    // erase its number there. Adding it only afterwards would leave an entry that nothing erases
    // until stop().
    requests_.emplace(request, TaskHandle());
    TaskHandle task = spawn(start(request));
    // A request that ended without waiting has erased its entry already.
    if (const auto entry = requests_.find(request); entry != requests_.end()) {
        entry->second = std::move(task);
    }
}

void ToDoSource::refresh(bool showLoading) {
    affinity_.check();
    if (!enabled_) {
        return;
    }
    launch([this, showLoading](std::uint64_t request) { return refreshTask(lifetime_.weak(), showLoading, request); });
}

void ToDoSource::completeTask(const std::string& id) {
    affinity_.check();
    if (!enabled_ || hub_.completing().contains(id)) {
        return;
    }
    // Capturing the id by reference is enough: launch() calls the lambda before it returns, and
    // completion() takes its own copy as a by-value parameter.
    launch([this, &id](std::uint64_t request) { return completion(lifetime_.weak(), id, request); });
}

void ToDoSource::noteFrontmostApplication(const std::optional<std::string>& application) {
    affinity_.check();
    const std::optional<std::string> toDoApplication = provider_->applicationID();
    // Going from the to-do application to an editor counts, and so does going to no application;
    // the way back does not. The first test keeps two absent values from matching when the
    // provider names no application.
    const bool left = toDoApplication && lastFrontmost_ == toDoApplication && application != toDoApplication;
    lastFrontmost_ = application;
    if (left) {
        refresh(false);
    }
}

MediaCall<bool> ToDoSource::refreshing(WeakReference<ToDoSource> owner, bool showLoading) {
    std::uint64_t generation = 0;
    std::shared_ptr<ToDoProviding> provider;
    {
        ToDoSource* const source = owner.get();
        if (!source || !source->enabled_) {
            co_return false;
        }
        generation = source->lifecycleGeneration_;
        // Looked up on each read, so a store installed or removed while running is noticed;
        // apply() relies on this value to tell "not running" from "unavailable".
        const bool installed = source->provider_->isInstalled();
        source->hub_.setAvailable(installed);
        if (showLoading && installed) {
            source->hub_.setSourceState(State::loading);
        }
        // This shared copy keeps the provider alive through the wait even if the source is
        // destroyed.
        provider = source->provider_;
    }
    auto fetch = provider->fetchToday();
    const ToDoFetchResult result = co_await fetch;
    const std::stop_token stop = co_await currentStopToken();
    ToDoSource* const source = owner.get();
    if (!source || !source->enabled_ || source->lifecycleGeneration_ != generation || stop.stop_requested()) {
        co_return false;
    }
    source->apply(result);
    co_return true;
}

void ToDoSource::apply(const ToDoFetchResult& result) {
    switch (result.kind) {
    case Kind::tasks:
        consentDenied_ = false;
        consecutiveFailures_ = 0;
        hub_.setAuthorized(true);
        hub_.setSourceState(State::active);
        hub_.setTasks(result.tasks);
        emitPeekIfNeeded(result.tasks);
        break;
    case Kind::notRunning:
        consecutiveFailures_ = 0;
        hub_.setAuthorized(false);
        hub_.setSourceState(hub_.available().value() ? State::notRunning : State::appUnavailable);
        hub_.setTasks({});
        break;
    case Kind::automationDenied:
        consentDenied_ = true;
        consecutiveFailures_ = 0;
        hub_.setAuthorized(false);
        hub_.setSourceState(State::needsPermission);
        hub_.setTasks({});
        break;
    case Kind::failed:
        // One failure while a list is shown keeps it; the next in a row clears it.
        ++consecutiveFailures_;
        // After a good read of three to-dos, the first failure leaves them and the authorization
        // in place; the second makes the count 2 and clears both. With an empty list even the
        // first failure shows as failed.
        if (!hub_.tasks().value().empty() && consecutiveFailures_ == 1) {
            hub_.setSourceState(State::active);
        } else {
            hub_.setAuthorized(false);
            hub_.setSourceState(State::failed);
            hub_.setTasks({});
        }
        break;
    }
    hub_.reconcileAfterRefresh();
}

bool ToDoSource::peekStillTrue(const HUDEvent& event) const {
    // Judged afresh, so a peek can become untrue by time alone, when a to-do falls overdue while
    // it waits.
    affinity_.check();
    const auto* shown = std::get_if<TaskContent>(&event.content());
    return event.sourceID() != id() || !shown ||
           saysTheSame(*shown, peekContent(hub_.tasks().value(), dueClock_.judge()));
}

void ToDoSource::emitPeekIfNeeded(const std::vector<TaskItem>& tasks) {
    const TaskContent content = peekContent(tasks, dueClock_.judge());
    const int count = content.todayCount;
    const int overdue = content.overdueCount;
    // With 3 to-dos and none overdue last time, 4 to-dos peek, and so do the same 3 once one is
    // overdue, then at high priority. One completed and one added leaves 3 and stays silent.
    const bool grew = (count > 0 && !didInitialPeek_) || count > lastCount_ || overdue > lastOverdue_;
    if (grew) {
        stream_.yield(HUDEvent({
            .id = Uuid::random(),
            .sourceID = id(),
            .kind = HUDKind::tasks,
            .semanticKey = std::string(tasksSemanticKey),
            .priority = overdue > 0 ? HUDPriority::high : HUDPriority::normal,
            .content = content,
            .actions = {HUDActionDescriptor{.id = "tasks.open", .kind = HUDActionKind::openTasks(), .isPrimary = true}},
            .createdAt = timeSource_.now(),
            .peekDuration = peekDuration,
            .staleAfter = staleAfter,
            .sensitivity = DataSensitivity::personalMetadata,
        }));
    }
    // Kept even without a peek, so a shrunken list lowers the mark: 5, then 3, then 4 announces
    // the 4. Reads that bring no list leave the mark alone, so 3 to-dos returning after the
    // application was closed are not announced again.
    lastCount_ = count;
    lastOverdue_ = overdue;
    didInitialPeek_ = true;
}

Task ToDoSource::refreshTask(WeakReference<ToDoSource> owner, bool showLoading, std::uint64_t request) {
    auto refreshed = refreshing(owner, showLoading);
    co_await refreshed;
    if (ToDoSource* const source = owner.get()) {
        source->requests_.erase(request);
    }
}

Task ToDoSource::completion(WeakReference<ToDoSource> owner, std::string id, std::uint64_t request) {
    std::uint64_t generation = 0;
    std::shared_ptr<ToDoProviding> provider;
    {
        ToDoSource* const source = owner.get();
        if (!source) {
            co_return;
        }
        generation = source->lifecycleGeneration_;
        // Marked before the command is awaited, so that completeTask() turns away a second request
        // for the same id.
        source->hub_.markCompleting(id);
        provider = source->provider_;
    }
    const auto current = [&owner, generation] {
        ToDoSource* const source = owner.get();
        return source && source->enabled_ && source->lifecycleGeneration_ == generation ? source : nullptr;
    };
    auto command = provider->complete(id);
    const bool succeeded = co_await command;
    // After a stop there is no entry to erase, as stop() has emptied the map.
    if (!current()) {
        co_return;
    }
    // The list is read again whether or not the command succeeded, and the result is recorded only
    // after that, against the fresh list.
    auto refreshed = refreshing(owner, false);
    co_await refreshed;
    if (const auto source = current()) {
        source->hub_.recordCompletionResult(id, succeeded);
        source->requests_.erase(request);
    }
}

Duration ToDoSource::untilNextPoll() const {
    // Without a store no list changes with the day, and no calendar is made (nor the locale's calendar
    // and zone data loaded) to find midnight: the store is looked for again after the poll period.
    if (!provider_->isInstalled()) {
        return pollPeriod;
    }
    const TaskDueJudge judge = dueClock_.judge();
    // At 22:00 midnight is two hours off, so the wait is 240 s; at 23:58:30 it is 90 s; a tenth of
    // a second before midnight it is raised to 1 s.
    return std::clamp(judge.startOfTomorrow() - judge.now(), shortestPollWait, pollPeriod);
}

Task ToDoSource::pollLoop(WeakReference<ToDoSource> owner, TimeSource& timeSource) {
    for (;;) {
        const ToDoSource* const waiting = owner.get();
        if (!waiting) co_return;
        // The source is used only to work out the wait and is looked up again after it, so a
        // sleeping loop does not keep it alive.
        co_await timeSource.sleepFor(waiting->untilNextPoll());
        if (ToDoSource* const source = owner.get(); !source || !source->enabled_) {
            co_return;
        }
        auto refreshed = refreshing(owner, false);
        // Awaiting the read keeps polls from overlapping one another; the next wait is counted
        // from its end.
        co_await refreshed;
    }
}

}  // namespace nimbrel
