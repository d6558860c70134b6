#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QObject>
#include <QSocketNotifier>

#include "core/time/WakeScheduler.h"

namespace nimbrel {

// Wakes sleepers of ContinuousTimeSource from one timer file descriptor on the continuous clock
// (CLOCK_BOOTTIME, which keeps counting while the computer sleeps), watched by the event loop of the
// thread that created the scheduler (the main thread in the application). The descriptor is armed for
// the earliest pending instant, so a wait that spans a suspend ends as soon as the computer resumes.
// schedule() and the tokens' cancel() may be called from any thread. Wakes not yet delivered when the
// scheduler is destroyed never arrive.
class QtWakeScheduler final : public WakeScheduler {
public:
    QtWakeScheduler();
    ~QtWakeScheduler() override;
    QtWakeScheduler(const QtWakeScheduler&) = delete;
    QtWakeScheduler& operator=(const QtWakeScheduler&) = delete;

    WakeToken schedule(MonotonicInstant instant, std::function<void()> wake) override;

    struct Wake;

private:
    // On the scheduler's thread only.
    void add(const std::shared_ptr<Wake>& wake);
    void remove(const std::shared_ptr<Wake>& wake);
    void wakeDue();
    void arm();

    QObject context_;
    int timer_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::multimap<MonotonicInstant, std::shared_ptr<Wake>> pending_;
};

}  // namespace nimbrel
