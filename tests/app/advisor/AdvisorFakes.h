#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/advisor/InstallationReminder.h"
#include "platform/workspace/WorkspaceEventsClient.h"
#include "tests/support/FakeSignalCenter.h"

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

}  // namespace nimbrel::testing_support
