/*
 * Delivers callbacks at instants of the boot-time clock from a single timerfd. Scheduling and
 * cancelling only post to the event loop of context_, so the map of pending wakes is touched on
 * that thread alone. A change to the map is followed by arm(), which sets the descriptor for the
 * earliest entry; when it fires, the notifier drains it and wakeDue() runs what is due.
 */
#include "platform/clock/QtWakeScheduler.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>

#include <QMetaObject>
#include <QPointer>

#include "core/time/ContinuousTimeSource.h"

namespace nimbrel {

// Shared by the queued calls, the pending map and the token. The flag is atomic because a token
// may set it on another thread while the scheduler's thread reads it.
struct QtWakeScheduler::Wake {
    MonotonicInstant instant;
    std::function<void()> callback;
    std::atomic<bool> cancelled = false;
};

namespace {

// The absolute reading of the continuous clock for an instant; past instants become the earliest
// non-zero time (zero would disarm the timer), far ones the latest the kernel takes.
timespec clockReading(MonotonicInstant instant) {
    constexpr std::int64_t latestSeconds = std::numeric_limits<std::int64_t>::max() / 4;
    const Duration sinceBoot = instant.sinceOrigin();
    if (sinceBoot <= Duration::zero()) {
        return timespec{0, 1};
    }
    if (sinceBoot.wholeSeconds() >= latestSeconds) {
        return timespec{latestSeconds, 0};
    }
    // Attoseconds become nanoseconds, rounded down: 1.5 s leaves a remainder of 5 * 10^17 and
    // gives 500,000,000 ns.
    return timespec{sinceBoot.wholeSeconds(), sinceBoot.attosecondRemainder() / 1'000'000'000};
}

}  // namespace

QtWakeScheduler::QtWakeScheduler() : timer_(timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {
    if (timer_ < 0) {
        throw std::system_error(errno, std::generic_category(), "creating the wake timer");
    }
    notifier_ = std::make_unique<QSocketNotifier>(timer_, QSocketNotifier::Read, &context_);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, &context_, [this] {
        std::uint64_t expirations = 0;
        // The descriptor does not block, so the loop ends once nothing is left to read. An unread
        // expiration would make the notifier fire again and again.
        while (read(timer_, &expirations, sizeof expirations) > 0) {
        }
        wakeDue();
    });
}

QtWakeScheduler::~QtWakeScheduler() {
    // The notifier goes first, so that it does not watch a closed descriptor.
    notifier_.reset();
    close(timer_);
}

WakeToken QtWakeScheduler::schedule(MonotonicInstant instant, std::function<void()> callback) {
    auto wake = std::make_shared<Wake>();
    wake->instant = instant;
    wake->callback = std::move(callback);
    // Added from the event loop even on the scheduler's own thread, so the wake never comes inside
    // this call.
    const QPointer<QObject> context(&context_);
    QMetaObject::invokeMethod(
        &context_, [this, wake] { add(wake); }, Qt::QueuedConnection);
    return WakeToken([this, context, wake] {
        // Set at once, so that wakeDue() skips the wake even while its removal is still queued.
        wake->cancelled = true;
        if (context) {
            QMetaObject::invokeMethod(
                context, [this, wake] { remove(wake); }, Qt::QueuedConnection);
        }
    });
}

void QtWakeScheduler::add(const std::shared_ptr<Wake>& wake) {
    if (wake->cancelled) {
        return;
    }
    pending_.emplace(wake->instant, wake);
    arm();
}

void QtWakeScheduler::remove(const std::shared_ptr<Wake>& wake) {
    // Several wakes may share an instant, so the entry is told apart by its pointer.
    auto [first, last] = pending_.equal_range(wake->instant);
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second == wake) {
            pending_.erase(entry);
            break;
        }
    }
    arm();
}

void QtWakeScheduler::wakeDue() {
    const MonotonicInstant now = ContinuousTimeSource::readClock();
    while (!pending_.empty() && pending_.begin()->first <= now) {
        // Taken out of the map before the call, so that an event loop run inside the callback
        // cannot deliver it twice.
        const std::shared_ptr<Wake> wake = std::move(pending_.begin()->second);
        pending_.erase(pending_.begin());
        if (!wake->cancelled) {
            // The exchange frees the callback and what it captured right after the call, though a
            // token may still hold the wake.
            std::exchange(wake->callback, nullptr)();
        }
    }
    arm();
}

void QtWakeScheduler::arm() {
    // With nothing pending the setting stays zero, which disarms the timer.
    itimerspec setting{};
    if (!pending_.empty()) {
        setting.it_value = clockReading(pending_.begin()->first);
    }
    timerfd_settime(timer_, TFD_TIMER_ABSTIME, &setting, nullptr);
}

}  // namespace nimbrel
