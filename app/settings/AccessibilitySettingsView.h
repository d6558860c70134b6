#pragma once

#include "app/settings/SettingsForm.h"
#include "app/settings/SettingsPaneEnvironment.h"
#include "app/settings/SettingsPaneRefresh.h"

namespace nimbrel {

// The Accessibility tab: longer event timeouts and the keyboard preference. The system's own display
// options have no controls here; the pane says they are honoured.
class AccessibilitySettingsView : public SettingsForm {
public:
    explicit AccessibilitySettingsView(const SettingsPaneEnvironment& environment, QWidget* parent = nullptr);

private:
    SettingsPaneRefresh refresh_;
};

}  // namespace nimbrel
