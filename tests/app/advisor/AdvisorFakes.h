#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/advisor/InstallationReminder.h"
#include "core/concurrency/ObserverList.h"
#include "platform/WorkspaceEventsClient.h"
#include "platform/signals/DistributedSignalCenter.h"

namespace nimbrel::testing_support {

// A window that is only a flag, and the reminders it was asked to show with their handlers.
class RecordingReminderPresenter final : public InstallationReminderPresenting {
public:
    void present(InstallationReminderKind kind, ActionHandler onAction) override {
        presented.push_back(kind);
        handler = std::move(onAction);
        visible = true;
    }
    bool isVisible() const override { return visible; }
    void orderOut() override { visible = false; }

    std::vector<InstallationReminderKind> presented;
    ActionHandler handler;
    bool visible = false;
};

// The session's signals and reading, sent and set by the test.
class FakeSignalCenter final : public DistributedSignalCenter {
public:
    Subscription observe(DistributedSignal signal, std::function<void()> observer) override {
        return observers[signal].add(std::move(observer));
    }
    SessionLockReading sessionLockReading() const override { return reading; }
    void send(DistributedSignal signal) { observers[signal].notify(); }

    SessionLockReading reading{.isOnConsole = true, .isScreenLocked = false};
    std::map<DistributedSignal, ObserverList<void()>> observers;
};

}  // namespace nimbrel::testing_support
