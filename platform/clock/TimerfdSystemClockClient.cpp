#include "platform/clock/TimerfdSystemClockClient.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QString>

namespace nimbrel {

std::shared_ptr<TimerfdSystemClockClient> TimerfdSystemClockClient::create(std::filesystem::path zoneFile) {
    return std::make_shared<TimerfdSystemClockClient>(
        FileDescriptor(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)), std::move(zoneFile));
}

TimerfdSystemClockClient::TimerfdSystemClockClient(FileDescriptor timer, std::filesystem::path zoneFile)
    : timer_(std::move(timer)), zoneFile_(std::move(zoneFile)), zoneWatch_(std::make_unique<QFileSystemWatcher>()) {
    if (timer_.isValid() && arm()) {
        notifier_ = std::make_unique<QSocketNotifier>(timer_.get(), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { timerReadable(); });
    }
    zoneWatch_->addPath(QString::fromStdString(zoneFile_.string()));
    QObject::connect(zoneWatch_.get(), &QFileSystemWatcher::fileChanged, zoneWatch_.get(),
                     [this](const QString&) { zonePathChanged(); });
}

TimerfdSystemClockClient::~TimerfdSystemClockClient() = default;

bool TimerfdSystemClockClient::hearsClockChanges() const {
    return notifier_ && notifier_->isEnabled();
}

// Far ahead on the real-time clock: the timer never expires, it is only ever cancelled.
bool TimerfdSystemClockClient::arm() {
    itimerspec farAhead{};
    farAhead.it_value.tv_sec = static_cast<time_t>(INT32_MAX);
    return timerfd_settime(timer_.get(), TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &farAhead, nullptr) == 0;
}

void TimerfdSystemClockClient::timerReadable() {
    std::uint64_t expirations = 0;
    const ssize_t read = ::read(timer_.get(), &expirations, sizeof expirations);
    if (read < 0 && errno == ECANCELED) {
        arm();
        clockObservers_.notify();
        return;
    }
    if (read < 0 && errno != EAGAIN && errno != EINTR) {
        // A timer that can no longer be read tells nothing more.
        notifier_->setEnabled(false);
        return;
    }
    arm();
}

// A zone file replaced by a new link (as the tools that set the zone do) leaves the watch with this
// change: it is watched again.
void TimerfdSystemClockClient::zonePathChanged() {
    const QString zonePath = QString::fromStdString(zoneFile_.string());
    if (!zoneWatch_->files().contains(zonePath)) zoneWatch_->addPath(zonePath);
    zoneObservers_.notify();
}

Subscription TimerfdSystemClockClient::observeClockChanges(std::function<void()> observer) {
    return clockObservers_.add(std::move(observer));
}

Subscription TimerfdSystemClockClient::observeTimeZoneChanges(std::function<void()> observer) {
    return zoneObservers_.add(std::move(observer));
}

}  // namespace nimbrel
