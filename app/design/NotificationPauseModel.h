#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/Task.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/time/MonotonicInstant.h"

namespace nimbrel {

class TimeSource;

// A timed pause of the island's announcements, held in memory only. The pause ends by itself at its
// deadline on the injected clock. Every pause, resume and stop bumps a revision, so an expiry that
// wakes after a newer request does nothing. Main thread only (its operations check so in debug builds);
// the time source must resume its sleepers on the main thread (both of the program's sources do).
class NotificationPauseModel {
public:
    // The only pause lengths offered and accepted, in minutes.
    static constexpr std::array<int, 3> durationsInMinutes{15, 30, 60};

    explicit NotificationPauseModel(TimeSource& timeSource);
    NotificationPauseModel(const NotificationPauseModel&) = delete;
    NotificationPauseModel& operator=(const NotificationPauseModel&) = delete;
    ~NotificationPauseModel();

    // The end of the current pause on the time source's clock.
    ObservableReader<std::optional<MonotonicInstant>> deadline() const { return ObservableReader(deadline_); }
    // Tells `observer` of every start, end and expiry of a pause while the subscription lives.
    [[nodiscard]] Subscription addChangeObserver(std::function<void()> observer);

    // A deadline is set and not yet reached.
    bool isPaused() const;
    // The minutes left, rounded up; 0 without a pause or with less than nothing left.
    int remainingMinutes() const;
    std::uint64_t revision() const { return revision_; }

    // Starts or replaces a pause of one of the offered lengths, from now; other lengths are ignored.
    void pause(int minutes);
    // Ends the pause, also one past its deadline whose expiry has not run yet.
    void resume();
    // Final: clears any pause without telling the change observers and refuses every later request.
    void stop();

private:
    friend struct NotificationPauseExpiry;
    void expire(std::uint64_t revision);

    ObservableValue<std::optional<MonotonicInstant>> deadline_;
    ObserverList<void()> changeObservers_;
    ThreadAffinity affinity_{"NotificationPauseModel"};
    TimeSource& timeSource_;
    TaskHandle expiryTask_;
    std::uint64_t revision_ = 0;
    bool stopped_ = false;
    LifetimeGuard<NotificationPauseModel> lifetime_{this, "NotificationPauseModel"};
};

}  // namespace nimbrel
