#pragma once

#include <filesystem>
#include <memory>

#include "core/concurrency/ObserverList.h"
#include "platform/clock/SystemClockClient.h"
#include "platform/clock/TimeZoneNameResolver.h"
#include "platform/files/FileDescriptor.h"

class QFileSystemWatcher;
class QSocketNotifier;

namespace nimbrel {

// Clock changes from a real-time timerfd armed far ahead with cancel-on-set: the kernel ends its wait
// with ECANCELED whenever the system time is set, and it is armed again. Time-zone changes from a watch
// on the local zone file. Where the kernel refuses the timer, the zone is still watched and no clock
// change is told. Main thread only.
class TimerfdSystemClockClient final : public SystemClockClient {
public:
    static constexpr const char* localZoneFile = TimeZoneNameResolver::localZoneFile;

    static std::shared_ptr<TimerfdSystemClockClient> create(std::filesystem::path zoneFile = localZoneFile);
    // `timer`: a real-time timerfd, or none (an invalid descriptor).
    TimerfdSystemClockClient(FileDescriptor timer, std::filesystem::path zoneFile);
    ~TimerfdSystemClockClient() override;

    // Whether the kernel tells this client when the system time is set.
    bool hearsClockChanges() const;

    [[nodiscard]] Subscription observeClockChanges(std::function<void()> observer) override;
    [[nodiscard]] Subscription observeTimeZoneChanges(std::function<void()> observer) override;

private:
    bool arm();
    void timerReadable();
    void zonePathChanged();

    FileDescriptor timer_;
    std::filesystem::path zoneFile_;
    ObserverList<void()> clockObservers_;
    ObserverList<void()> zoneObservers_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QFileSystemWatcher> zoneWatch_;
};

}  // namespace nimbrel
