#include "app/design/NotificationPauseModel.h"

#include <algorithm>
#include <cmath>

#include "core/time/TimeSource.h"

namespace nimbrel {

struct NotificationPauseExpiry {
    // A coroutine that takes its state as parameters, never as lambda captures.
    static Task run(std::weak_ptr<NotificationPauseModel*> owner, TimeSource& time, MonotonicInstant deadline,
                    std::uint64_t revision) {
        co_await time.sleepUntil(deadline);
        const std::stop_token token = co_await currentStopToken();
        if (token.stop_requested()) co_return;
        const std::shared_ptr<NotificationPauseModel*> model = owner.lock();
        if (!model) co_return;
        (*model)->expire(revision);
    }
};

NotificationPauseModel::NotificationPauseModel(TimeSource& timeSource)
    : timeSource_(timeSource), self_(std::make_shared<NotificationPauseModel*>(this)) {}

NotificationPauseModel::~NotificationPauseModel() {
    self_.reset();
    expiryTask_.cancel();
}

bool NotificationPauseModel::isPaused() const {
    return deadline.value() && timeSource_.now() < *deadline.value();
}

int NotificationPauseModel::remainingMinutes() const {
    if (!deadline.value()) return 0;
    const double minutes = std::ceil((*deadline.value() - timeSource_.now()).timeInterval() / 60);
    return minutes < 1 ? 0 : static_cast<int>(minutes);
}

void NotificationPauseModel::pause(int minutes) {
    if (stopped_) return;
    if (std::find(durationsInMinutes.begin(), durationsInMinutes.end(), minutes) == durationsInMinutes.end()) return;
    expiryTask_.cancel();
    const std::uint64_t revision = ++revision_;
    const MonotonicInstant end = timeSource_.now() + Duration::seconds(minutes * 60);
    deadline.set(end);
    notifyChange();
    // A callback may have stopped the model or started another pause meanwhile.
    if (stopped_ || revision != revision_) return;
    expiryTask_ = spawn(NotificationPauseExpiry::run(self_, timeSource_, end, revision));
}

void NotificationPauseModel::resume() {
    if (stopped_ || !deadline.value()) return;
    expiryTask_.cancel();
    ++revision_;
    deadline.set(std::nullopt);
    notifyChange();
}

void NotificationPauseModel::stop() {
    stopped_ = true;
    onChange = nullptr;
    expiryTask_.cancel();
    ++revision_;
    deadline.set(std::nullopt);
}

void NotificationPauseModel::expire(std::uint64_t revision) {
    if (stopped_ || revision != revision_) return;
    deadline.set(std::nullopt);
    expiryTask_.detach();
    notifyChange();
}

void NotificationPauseModel::notifyChange() const {
    if (onChange) onChange();
}

}  // namespace nimbrel
