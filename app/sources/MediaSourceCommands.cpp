// The command half of the media source: a player command with its progress and outcome on the hub.
#include <cmath>
#include <utility>

#include "app/sources/MediaSource.h"

namespace nimbrel {

namespace {

constexpr Duration successFeedback = Duration::milliseconds(1100);
constexpr Duration problemFeedback = Duration::seconds(3);
// After a successful command the card follows its effect this soon.
constexpr Duration refreshAfterSuccess = Duration::milliseconds(300);

// Calling an empty std::function throws, and callers of perform() may leave the handler out.
void report(const MediaSource::ResultHandler& onResult, MediaActionResult result) {
    if (onResult) {
        onResult(result);
    }
}

}  // namespace

// Refusals found here are reported before perform() returns; otherwise command() reports later, or
// at once if it ends within spawn(). The hub's token ties together the action shown, its entry in
// `actionTasks_` and the later clearing of its feedback.
void MediaSource::perform(const MediaAction& action, ResultHandler onResult) {
    affinity_.check();
    actionFeedbackTask_.cancel();
    if (!status_.enabled().value()) {
        report(onResult, MediaActionResult::notRunning);
        return;
    }
    // Two versions travel on: `action` as asked, for the hub, and `playerAction`, for the player.
    // They differ only for a seek before the start: seek(-4) is sent as seek(0), while the hub
    // begins and finishes the same -4.
    MediaAction playerAction = action;
    if (action.kind() == MediaAction::Case::seek) {
        // The clamp below cannot catch this, since std::max(NaN, 0.0) is NaN. The action is begun
        // and finished in one go so that the failure still shows, for 3 s.
        if (!std::isfinite(action.seconds())) {
            const std::uint64_t token = hub_.beginAction(action);
            hub_.finishAction(action, MediaActionResult::failed, token);
            scheduleActionFeedbackClear(token, problemFeedback);
            report(onResult, MediaActionResult::failed);
            return;
        }
        playerAction = MediaAction::seek(std::max(action.seconds(), 0.0));
    }
    const std::uint64_t token = hub_.beginAction(action);
    const std::vector<MediaProviderID> order = providerOrder();
    // An empty order and a player without an entry in `providers_` end the same way, as not
    // running.
    const auto provider = order.empty() ? providers_.end() : providers_.find(order.front());
    if (provider == providers_.end()) {
        hub_.finishAction(action, MediaActionResult::notRunning, token);
        scheduleActionFeedbackClear(token, problemFeedback);
        report(onResult, MediaActionResult::notRunning);
        return;
    }
    // The command may end before spawn() returns, taking its entry with it: the handle goes in only
    // when the entry is still there.
    actionTasks_.emplace(token, TaskHandle());
    // The revision is fixed now: if the configuration changes before the answer comes,
    // commandIsVoid() sees two different numbers.
    TaskHandle handle = spawn(command(lifetime_.weak(), provider->first, provider->second, configurationRevision_,
                                      token, action, playerAction, std::move(onResult)));
    if (const auto entry = actionTasks_.find(token); entry != actionTasks_.end()) {
        entry->second = std::move(handle);
    }
}

void MediaSource::toggleFavorite() {
    affinity_.check();
    const auto& shown = hub_.content().value();
    // `isFavorited` is tested for being known, not for being true: a known false passes and sends
    // setFavorite(true).
    if (shown && shown->provider == MediaContent::Provider::otherPlayers && shown->isFavorited) {
        perform(MediaAction::setFavorite(!*shown->isFavorited));
    }
}

// A player without an entry counts as unknown, which makes canOpenPlayer() false.
MediaPlayerPresence MediaSource::playerPresence(MediaProviderID player) const {
    affinity_.check();
    const auto provider = providers_.find(player);
    return provider != providers_.end() ? provider->second->presence() : MediaPlayerPresence::unknown;
}

bool MediaSource::canOpenPlayer(MediaProviderID player) const {
    const MediaPlayerPresence presence = playerPresence(player);
    return presence == MediaPlayerPresence::running || presence == MediaPlayerPresence::startable;
}

void MediaSource::openPlayer(MediaProviderID player) {
    affinity_.check();
    if (const auto provider = providers_.find(player); provider != providers_.end()) {
        // Detached, so cancelActionTasks() does not reach it; the task's own share keeps the
        // player alive, and the result is dropped.
        spawn(openPlayer(provider->second)).detach();
    }
}

Task MediaSource::openPlayer(std::shared_ptr<MediaProvider> provider) {
    co_await provider->perform(MediaAction::openApp());
}

// Asked both before the player is called and after it answers, as the source may be stopped or
// reconfigured during the wait.
bool MediaSource::commandIsVoid(MediaProviderID target, std::uint64_t revision) const {
    return !status_.enabled().value() || configurationRevision_ != revision ||
           !status_.enabledProviders().value().contains(target);
}

Task MediaSource::command(WeakReference<MediaSource> owner, MediaProviderID target,
                          std::shared_ptr<MediaProvider> provider, std::uint64_t revision, std::uint64_t token,
                          MediaAction action, MediaAction playerAction, ResultHandler onResult) {
    {
        // This pointer ends with the block; after the wait the source may be gone and is looked up
        // anew.
        const auto source = owner.get();
        if (!source) {
            report(onResult, MediaActionResult::notRunning);
            co_return;
        }
        if (source->commandIsVoid(target, revision)) {
            source->actionTasks_.erase(token);
            report(onResult, MediaActionResult::notRunning);
            co_return;
        }
    }
    auto call = provider->perform(playerAction);
    std::optional<MediaActionResult> result;
    // A cancelled call becomes an empty result instead of leaving the coroutine, so the handler
    // still gets its one answer.
    try {
        result = co_await call;
    } catch (const CancellationError&) {
        result.reset();
    }
    const std::stop_token stop = co_await currentStopToken();
    const auto source = owner.get();
    // A player may answer normally although a stop was requested, hence the separate token test.
    // On this path the late result reaches neither the hub nor the status.
    if (!source || !result || stop.stop_requested() || source->commandIsVoid(target, revision)) {
        if (source) {
            source->actionTasks_.erase(token);
        }
        report(onResult, MediaActionResult::notRunning);
        co_return;
    }
    // The hub and the status are up to date before the handler runs.
    source->finishCommand(target, action, *result, token);
    report(onResult, *result);
}

// Erasing the command's own handle cancels a task that has nothing more to wait for.
void MediaSource::finishCommand(MediaProviderID target, const MediaAction& action, MediaActionResult result,
                                std::uint64_t token) {
    // Only the feedback timer depends on the match; the denied mark and the refresh follow from
    // the result alone. Results other than success and automationDenied leave the mark as it was.
    const bool matched = hub_.finishAction(action, result, token);
    if (result == MediaActionResult::success) {
        status_.setDenied(target, false);
    } else if (result == MediaActionResult::automationDenied) {
        status_.setDenied(target, true);
    }
    if (matched) {
        scheduleActionFeedbackClear(token, result == MediaActionResult::success ? successFeedback : problemFeedback);
    }
    if (result == MediaActionResult::success) {
        // The new handle replaces that of an earlier refresh still waiting: successes at 0 and 100
        // ms lead to one poll, at 400 ms.
        actionRefreshTask_ = spawn(pollAfter(lifetime_.weak(), timeSource_, refreshAfterSuccess));
    }
    actionTasks_.erase(token);
}

Task MediaSource::pollAfter(WeakReference<MediaSource> owner, TimeSource& timeSource, Duration delay) {
    co_await timeSource.sleepFor(delay);
    auto call = poll(std::move(owner));
    co_await call;
}

void MediaSource::scheduleActionFeedbackClear(std::uint64_t token, Duration delay) {
    // One handle serves all feedback, so a newer timer takes the place of the older one.
    actionFeedbackTask_ = spawn(clearFeedbackAfter(lifetime_.weak(), timeSource_, token, delay));
}

Task MediaSource::clearFeedbackAfter(WeakReference<MediaSource> owner, TimeSource& timeSource, std::uint64_t token,
                                     Duration delay) {
    co_await timeSource.sleepFor(delay);
    if (const auto source = owner.get()) {
        // The token names the action this timer was started for, as another may have begun
        // meanwhile.
        source->hub_.clearAction(token);
    }
}

// A cancelled command may resume at once and erase its own entry: the map is emptied first.
void MediaSource::cancelActionTasks() {
    std::map<std::uint64_t, TaskHandle> cancelled = std::exchange(actionTasks_, {});
    cancelled.clear();
}

}  // namespace nimbrel
