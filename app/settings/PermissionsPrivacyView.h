#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/settings/PermissionsPageModel.h"
#include "app/settings/SettingsForm.h"
#include "app/settings/SettingsPaneEnvironment.h"
#include "app/shell/DiagnosticsExporterInput.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

// What the permissions page reads and asks besides the settings. Main thread only.
struct PermissionsPaneServices {
    PermissionsPageRoutes routes;
    TimeSource& clock;
    ObservableReader<PermissionStatus> notifications;
    ObservableReader<PermissionStatus> calendars;
    ObservableReader<bool> isRequestingNotifications;
    ObservableReader<bool> isRequestingCalendars;
    // Whether the desktop has a settings application to open.
    ObservableReader<bool> canOpenSystemSettings;
    std::function<void()> requestNotifications;
    std::function<void()> requestCalendars;
    std::function<void()> openSystemSettings;
    std::function<bool()> focusStoreUsable;
};

// The Privacy tab: one row per permission the program depends on, with what it is used for, how far it
// is granted and the one action that moves it forward, then the privacy statement. It changes no
// setting and asks only for notifications and calendars, through the permission centre.
class PermissionsPrivacyView : public SettingsForm {
public:
    PermissionsPrivacyView(const SettingsPaneEnvironment& environment, PermissionsPaneServices services,
                           QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void render();

    SettingsPaneEnvironment environment_;
    PermissionsPaneServices services_;
    std::shared_ptr<PermissionsPageModel> model_;
    std::vector<std::function<void()>> renders_;
    std::vector<Subscription> observations_;
    QMetaObject::Connection activation_;
};

}  // namespace nimbrel
