/*
 * Holds a pause as a deadline plus a sleeping task that clears it. pause sets the deadline, tells
 * the observers and then spawns the sleeper, which calls expire on waking. The revision each
 * sleeper carries must still be current, so a wake-up that outruns its cancellation changes
 * nothing.
 */
#include "app/design/NotificationPauseModel.h"

#include <algorithm>
#include <cmath>

#include "core/time/TimeSource.h"

namespace nimbrel {

struct NotificationPauseExpiry {
    // A coroutine that takes its state as parameters, never as lambda captures.
    static Task run(WeakReference<NotificationPauseModel> owner, TimeSource& time, MonotonicInstant deadline,
                    std::uint64_t revision) {
        // The model may be gone after this wait, so it is reached only through the weak reference.
        co_await time.sleepUntil(deadline);
        const std::stop_token token = co_await currentStopToken();
        if (token.stop_requested()) co_return;
        if (NotificationPauseModel* model = owner.get()) model->expire(revision);
    }
};

NotificationPauseModel::NotificationPauseModel(TimeSource& timeSource) : timeSource_(timeSource) {}

NotificationPauseModel::~NotificationPauseModel() {
    expiryTask_.cancel();
}

bool NotificationPauseModel::isPaused() const {
    return deadline_.value() && timeSource_.now() < *deadline_.value();
}

int NotificationPauseModel::remainingMinutes() const {
    if (!deadline_.value()) return 0;
    // Rounded up, 61 seconds left read as 2 minutes; a deadline already passed gives zero or less
    // and reads as 0.
    const double minutes = std::ceil((*deadline_.value() - timeSource_.now()).timeInterval() / 60);
    return minutes < 1 ? 0 : static_cast<int>(minutes);
}

Subscription NotificationPauseModel::addChangeObserver(std::function<void()> observer) {
    affinity_.check();
    return changeObservers_.add(std::move(observer));
}

void NotificationPauseModel::pause(int minutes) {
    affinity_.check();
    if (stopped_) return;
    if (std::find(durationsInMinutes.begin(), durationsInMinutes.end(), minutes) == durationsInMinutes.end()) return;
    expiryTask_.cancel();
    // The local copy shows, after the observers have run, whether one of them moved the revision
    // on.
    const std::uint64_t revision = ++revision_;
    const MonotonicInstant end = timeSource_.now() + Duration::seconds(minutes * 60);
    // Set before the notification, so observers already see the new end.
    deadline_.set(end);
    changeObservers_.notify();
    // An observer may have stopped the model or started another pause meanwhile.
    if (stopped_ || revision != revision_) return;
    expiryTask_ = spawn(NotificationPauseExpiry::run(lifetime_.weak(), timeSource_, end, revision));
}

void NotificationPauseModel::resume() {
    affinity_.check();
    if (stopped_ || !deadline_.value()) return;
    expiryTask_.cancel();
    ++revision_;
    deadline_.set(std::nullopt);
    changeObservers_.notify();
}

void NotificationPauseModel::stop() {
    affinity_.check();
    stopped_ = true;
    expiryTask_.cancel();
    ++revision_;
    deadline_.set(std::nullopt);
}

void NotificationPauseModel::expire(std::uint64_t revision) {
    affinity_.check();
    if (stopped_ || revision != revision_) return;
    deadline_.set(std::nullopt);
    // expire runs inside the expiry task itself, so the handle is let go, not cancelled. This
    // comes before the notification because an observer may start a pause that stores a new task.
    expiryTask_.detach();
    changeObservers_.notify();
}

}  // namespace nimbrel
