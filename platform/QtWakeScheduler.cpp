#include "platform/QtWakeScheduler.h"

#include <atomic>
#include <limits>
#include <memory>
#include <utility>

#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include "core/time/ContinuousTimeSource.h"

namespace nimbrel {

namespace {

constexpr Int128 attosecondsPerMillisecond = 1'000'000'000'000'000;

// Whole milliseconds until the instant, rounded up so the timer does not fire early for want of a
// fraction; zero when the instant has passed.
int millisecondsUntil(Duration instant) {
    const Int128 remaining = (instant - ContinuousTimeSource::readClock()).attoseconds();
    if (remaining <= 0) {
        return 0;
    }
    const Int128 milliseconds = (remaining + attosecondsPerMillisecond - 1) / attosecondsPerMillisecond;
    return milliseconds > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                          : static_cast<int>(milliseconds);
}

// One scheduled wake. The timer is touched only on the scheduler's thread.
struct Wake {
    Duration instant;
    std::function<void()> callback;
    std::atomic<bool> cancelled = false;
    QPointer<QTimer> timer;
};

void arm(QObject& context, const std::shared_ptr<Wake>& wake) {
    if (wake->cancelled) {
        return;
    }
    auto* timer = new QTimer(&context);
    wake->timer = timer;
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, wake] {
        if (wake->cancelled) {
            timer->deleteLater();
            return;
        }
        const int rest = millisecondsUntil(wake->instant);
        if (rest > 0) {
            timer->start(rest);
            return;
        }
        timer->deleteLater();
        std::exchange(wake->callback, nullptr)();
    });
    timer->start(millisecondsUntil(wake->instant));
}

}  // namespace

WakeToken QtWakeScheduler::schedule(Duration instant, std::function<void()> callback) {
    auto wake = std::make_shared<Wake>();
    wake->instant = instant;
    wake->callback = std::move(callback);
    // Armed from the event loop even on the scheduler's own thread, so the wake never comes inside
    // this call.
    QObject* context = &context_;
    QMetaObject::invokeMethod(context, [context, wake] { arm(*context, wake); }, Qt::QueuedConnection);
    return WakeToken([context = QPointer<QObject>(context), wake] {
        wake->cancelled = true;
        if (!context) {
            return;
        }
        QMetaObject::invokeMethod(context, [wake] {
            if (wake->timer) {
                wake->timer->stop();
                wake->timer->deleteLater();
            }
        }, Qt::QueuedConnection);
    });
}

}  // namespace nimbrel
