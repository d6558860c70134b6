#pragma once

#include <functional>
#include <map>
#include <optional>

#include "app/advisor/InstallationReminder.h"
#include "platform/workspace/WorkspaceEventsClient.h"
#include "tests/support/FakeSignalCenter.h"

namespace nimbrel::testing_support {

// A window that is only a flag, how often it was asked to show the reminder, and the last handler.
class RecordingReminderPresenter final : public InstallationReminderPresenting {
public:
    void present(ActionHandler onAction) override {
        ++presentations;
        handler = std::move(onAction);
        visible = true;
    }
    bool isVisible() const override { return visible; }
    void orderOut() override { visible = false; }

    int presentations = 0;
    ActionHandler handler;
    bool visible = false;
};

}  // namespace nimbrel::testing_support
