/*
 * Builds the whole General pane in its constructor, section by section, in the order the user
 * reads them. Rows that show a stored setting get a binding to one field of the schema and leave a
 * step in refresh_ that brings the control up to date again. Once built, the pane has no logic of
 * its own: edits travel through the bindings and the services handed to the rows.
 */
#include "app/settings/GeneralSettingsView.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "app/settings/IdleActivityPicker.h"
#include "app/settings/LaunchAtLoginRow.h"
#include "app/settings/NotificationPauseSettingsContent.h"
#include "app/settings/SettingsControlBinding.h"
#include "app/settings/SettingsTextStyle.h"
#include "app/shell/BrandConfig.h"
#include "app/shell/SettingsStore.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;

}  // namespace

// The services struct carries references to the login service and the pause model, which the rows
// are given directly, so both should outlive the pane.
GeneralSettingsView::GeneralSettingsView(const SettingsPaneEnvironment& environment,
                                         const GeneralPaneServices& services, QWidget* parent)
    : SettingsForm(parent), refresh_(environment.settings.schema()) {
    SettingsStore& settings = environment.settings;
    // Title and binding are tied together here so that no switch can be added without its refresh
    // step. The title is the English key of the string table, not the text shown.
    const auto toggle = [this](QVBoxLayout& section, const char* title, SettingsBinding<bool> binding) {
        auto* box = new QCheckBox(text(title));
        section.addWidget(box);
        refresh_.add(SettingsControlBinding::toggle(*box, std::move(binding)));
    };
    // The whole English note is the lookup key: rewording a literal below also means changing its
    // entry in the string table.
    const auto caption = [this](QVBoxLayout& section, const char* note) {
        section.addWidget(SettingsTextStyle::makeCaption(text(note), this));
    };

    QVBoxLayout& autostart = addSection(text("Autostart"));
    auto* loginRow = new LaunchAtLoginRow(
        services.launchAtLogin, settings.binding(&SettingsSchema::general, &GeneralSettings::launchAtLoginDesired));
    autostart.addWidget(loginRow);
    // The raw pointer is fine in this closure: refresh_ is a member, so it is destroyed before the
    // QWidget base deletes the child rows.
    refresh_.add([loginRow] { loginRow->refresh(); });
    caption(autostart,
            "Adds Nimbrel to your desktop's autostart programs so the island is back after a restart. While "
            "this is off, the island is gone after every reboot until you open the app yourself.");

    // Linux pointing devices give no haptic feedback: the stored haptics setting has no switch here.

    QVBoxLayout& idle = addSection(text("Idle Activity"));
    auto* picker = new IdleActivityPicker(settings.binding(&SettingsSchema::general, &GeneralSettings::idleContent),
                                          services.today);
    idle.addWidget(picker);
    refresh_.add([picker] { picker->refresh(); });
    caption(idle,
            "Smart follows music, a running timer, or an imminent meeting. Music + Calendar keeps album "
            "artwork and today's red weekday and date together while music plays.");

    QVBoxLayout& behavior = addSection(text("Behavior"));
    toggle(behavior, "Expand on hover", settings.binding(&SettingsSchema::general, &GeneralSettings::expandOnHover));
    caption(behavior,
            "Pointing at the island opens the full card immediately, in one continuous transition. Off "
            "keeps hover as a gentle breath: click or swipe down to open.");

    QVBoxLayout& gestures = addSection(text("Gestures"));
    toggle(gestures, "Swipe to toggle open",
           settings.binding(&SettingsSchema::gestures, &GestureSettings::swipeToToggleOpen));
    toggle(gestures, "Swipe to dismiss activity",
           settings.binding(&SettingsSchema::gestures, &GestureSettings::swipeToDismissActivity));
    toggle(gestures, "Swipe to skip media",
           settings.binding(&SettingsSchema::gestures, &GestureSettings::swipeToSkipMedia));
    caption(gestures,
            "Two-finger swipes on the island: down opens and up closes, up on a notification dismisses it, "
            "left/right on the compact player skips tracks.");

    // This content works on the pause model instead of a settings binding, and no refresh step is
    // added for it here.
    addSection(text("Pause island notifications"))
        .addWidget(new NotificationPauseSettingsContent(services.notificationPause));

    // The hook may be empty, and the pane then goes straight on to the shortcut. It receives
    // refresh_ so that its controls are refreshed together with the pane's own, and it has to run
    // at this point to keep its sections after the pause.
    if (services.systemIntegrationSections) services.systemIntegrationSections(*this, refresh_, environment);

    QVBoxLayout& shortcut = addSection(text("Global shortcut"));
    // The recorder uses the binding only to read the stored combination. New ones go through
    // services.hotKey, which can refuse them.
    auto* recorder = new HotkeyRecorderView(settings.binding(&SettingsSchema::general, &GeneralSettings::hotkey),
                                            services.hotKey, services.keyMonitor);
    shortcut.addWidget(recorder);
    refresh_.add([recorder] { recorder->refresh(); });
    caption(shortcut, "Opens and closes the island from anywhere, unless another program holds the same keys.");

    QVBoxLayout& tray = addSection(text("Tray icon"));
    // Made without the caption helper, because the app's name has to be filled in for %@ and the
    // helper only looks up fixed text.
    tray.addWidget(SettingsTextStyle::makeCaption(
        localizedFormat("%@'s icon in the tray: click it for the island, right-click it for the menu.",
                        QString::fromUtf8(BrandConfig::appName)),
        this));
    caption(tray, "A desktop without a tray shows no icon: the global shortcut opens the island there.");
}

}  // namespace nimbrel
