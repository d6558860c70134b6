#pragma once

#include <functional>

#include <QObject>

#include "core/time/WakeScheduler.h"

namespace nimbrel {

// Wakes sleepers of ContinuousTimeSource from precise QTimers on the event loop of the thread that
// created the scheduler (the main thread in the application). schedule() and the tokens' cancel() may
// be called from any thread. A timer that fires before the continuous clock reaches the instant (the
// timer counts in whole milliseconds on another clock) is armed again for the rest. Wakes not yet
// delivered when the scheduler is destroyed never arrive.
class QtWakeScheduler final : public WakeScheduler {
public:
    QtWakeScheduler() = default;
    QtWakeScheduler(const QtWakeScheduler&) = delete;
    QtWakeScheduler& operator=(const QtWakeScheduler&) = delete;

    WakeToken schedule(Duration instant, std::function<void()> wake) override;

private:
    QObject context_;
};

}  // namespace nimbrel
