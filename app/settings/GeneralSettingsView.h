#pragma once

#include <functional>

#include "app/settings/HotkeyRecorderView.h"
#include "app/settings/SettingsForm.h"
#include "app/settings/SettingsPaneEnvironment.h"
#include "app/settings/SettingsPaneRefresh.h"
#include "core/events/Date.h"

namespace nimbrel {

class LaunchAtLoginService;
class NotificationPauseModel;

// What the General pane works with besides the settings.
struct GeneralPaneServices {
    LaunchAtLoginService& launchAtLogin;
    NotificationPauseModel& notificationPause;
    HotKeyControl hotKey;
    KeyDownMonitorInstaller keyMonitor;
    // The day the idle activity previews show.
    Date today;
    // Adds the system-integration sections to the form, after the pause section, with their refreshes.
    std::function<void(SettingsForm&, SettingsPaneRefresh&, const SettingsPaneEnvironment&)> systemIntegrationSections;
};

// The General tab: the autostart entry, the idle activity, hover, gestures, the notification pause, the
// system-integration sections, the global shortcut and what the tray icon does.
class GeneralSettingsView : public SettingsForm {
public:
    GeneralSettingsView(const SettingsPaneEnvironment& environment, const GeneralPaneServices& services,
                        QWidget* parent = nullptr);

private:
    SettingsPaneRefresh refresh_;
};

}  // namespace nimbrel
