/*
 * Builds three blocks of alert settings in a caller's form and keeps their controls in step with
 * one stored settings value. Each control works on a single field through a binding that reads and
 * writes the whole value, so no control keeps a copy of its own. Input goes from the widget
 * through that binding into the store; the way back runs through callbacks handed to the pane's
 * refresh object, which set checked states, texts, enabled state and visibility. Those callbacks
 * hold plain widget pointers, so they must not run once the form's widgets are destroyed.
 */
#include "app/settings/SystemIntegrationSettingsContent.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/FeaturePagePresentation.h"
#include "app/settings/FeaturePageRows.h"
#include "app/settings/SettingsControlBinding.h"
#include "app/settings/SettingsForm.h"
#include "app/settings/SettingsPaneRefresh.h"
#include "app/settings/SettingsTextStyle.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;
namespace Presentation = FeaturePagePresentation;

// One member of the section as a binding of its own: a write stores the whole section.
template <typename Value>
SettingsBinding<Value> member(const SettingsBinding<SystemIntegrationSettings>& section,
                              Value SystemIntegrationSettings::*field) {
    return {[section, field] { return section.get().*field; },
            [section, field](const Value& value) {
                // The section is read again at the moment of writing, not when the binding is
                // made. If the headphone switch was stored earlier and the calendar switch changes
                // now, the copy already carries the headphone value and only `field` differs; a
                // copy captured up front would put the old value back.
                SystemIntegrationSettings next = section.get();
                next.*field = value;
                section.set(next);
            }};
}

// Radio buttons over two choices; the checked one follows the bound value without writing.
template <typename Choice>
std::function<void()> addRadioGroup(QVBoxLayout& section, const QString& accessibleName,
                                    SettingsBinding<Choice> binding,
                                    const std::pair<Choice, const char*> (&choices)[2]) {
    // The layout must already be installed on a widget, since that widget becomes the owner of the
    // group and the buttons.
    QWidget* parent = section.parentWidget();
    auto* group = new QButtonGroup(parent);
    std::vector<std::pair<QRadioButton*, Choice>> buttons;
    for (const auto& [choice, title] : choices) {
        auto* button = new QRadioButton(text(title), parent);
        // The button group is no widget and has no name a screen reader could announce, so each
        // button carries the group's name itself.
        button->setAccessibleDescription(accessibleName);
        group->addButton(button);
        section.addWidget(button);
        // `clicked` comes from the person's input and not from `setChecked`, so showing a stored
        // value never turns into a write.
        QObject::connect(button, &QRadioButton::clicked, button, [binding, choice] { binding.set(choice); });
        buttons.emplace_back(button, choice);
    }
    return [buttons, binding] {
        const Choice value = binding.get();
        for (const auto& [button, choice] : buttons) {
            const QSignalBlocker blocker(button);
            // The group is exclusive, so Qt ignores unchecking its checked button. Going from the
            // first choice to the second, the first call changes nothing and the second call
            // checks its button, which unchecks the first. A value matching neither choice would
            // leave the earlier button checked.
            button->setChecked(choice == value);
        }
    };
}

QPushButton* smallButton(const char* title, std::function<void()> action, QWidget* parent) {
    auto* button = new QPushButton(text(title), parent);
    button->setFont(SettingsTextStyle::caption(button->font()));
    // `action` has to hold a target, because calling an empty std::function throws
    // std::bad_function_call.
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

// A switch with its caption under it.
QCheckBox* addCaptionedToggle(QVBoxLayout& section, const char* title, const char* caption,
                              SettingsBinding<bool> binding, SettingsPaneRefresh& refresh) {
    QWidget* parent = section.parentWidget();
    auto* box = new QCheckBox(text(title), parent);
    section.addWidget(box);
    section.addWidget(SettingsTextStyle::makeCaption(text(caption), parent));
    refresh.add(SettingsControlBinding::toggle(*box, std::move(binding)));
    return box;
}

}  // namespace

void SystemIntegrationSettingsContent::addSections(SettingsForm& form, SettingsPaneRefresh& refresh) const {
    QVBoxLayout& profile = form.addSection(text("Desktop integration"));
    QWidget* profileFrame = profile.parentWidget();
    // `Choice` is deduced from the binding alone, as the nested braces offer nothing to deduce
    // from; the array parameter accepts at most two choices.
    refresh.add(addRadioGroup(profile, text("Alert profile"), member(settings, &SystemIntegrationSettings::mode),
                              {{SystemAlertIntegrationMode::complementary, "Complement the desktop"},
                               {SystemAlertIntegrationMode::custom, "Custom island alerts"}}));
    // Created empty here to fix its place in the layout; the callback at the end of this method
    // fills it in.
    auto* profileDetail = SettingsTextStyle::makeCaption({}, profileFrame);
    profile.addWidget(profileDetail);
    profile.addWidget(SettingsTextStyle::makeCaption(
        text("The profile changes Nimbrel alerts only; it never enables or disables the desktop's alerts."),
        profileFrame));
    profile.addWidget(
        makeSymbolNote(QStringLiteral("macwindow"), text("Effective behavior on this desktop"), profileFrame));

    QVBoxLayout& activity = form.addSection(text("Activity alerts"));
    addCaptionedToggle(activity, "Headphone connection alerts",
                       "Connection alerts use your chosen artwork style. Headphone status and low-battery warnings "
                       "are unchanged.",
                       member(settings, &SystemIntegrationSettings::headphoneConnectionAlerts), refresh);
    addCaptionedToggle(activity, "Calendar island alerts",
                       "Controls calendar banners and their sounds. Your live agenda stays available.",
                       member(settings, &SystemIntegrationSettings::calendarAlerts), refresh);
    activity.addWidget(smallButton("Sources", reviewSources, activity.parentWidget()), 0, Qt::AlignLeft);
    activity.addWidget(SettingsTextStyle::makeCaption(
        text("These filters do not enable sources or request permissions."), activity.parentWidget()));
    activity.addWidget(
        SettingsTextStyle::makeCaption(text("Charging changes never show a Nimbrel alert."), activity.parentWidget()));

    QVBoxLayout& timer = form.addSection(text("Timer completion"));
    QWidget* timerFrame = timer.parentWidget();
    refresh.add(addRadioGroup(timer, text("Timer completion"),
                              member(settings, &SystemIntegrationSettings::timerAlertDestination),
                              {{TimerAlertDestination::system, "Desktop notification"},
                               {TimerAlertDestination::island, "Island notification"}}));
    auto* timerSound = new QCheckBox(text("Sound for desktop timer alerts"), timerFrame);
    timer.addWidget(timerSound);
    refresh.add(
        SettingsControlBinding::toggle(*timerSound, member(settings, &SystemIntegrationSettings::timerSoundEnabled)));
    auto* review = smallButton("Review permissions", reviewPermissions, timerFrame);
    timer.addWidget(review, 0, Qt::AlignLeft);
    auto* timerDetail = SettingsTextStyle::makeCaption({}, timerFrame);
    timer.addWidget(timerDetail);
    timer.addWidget(SettingsTextStyle::makeCaption(
        text("Applies only to desktop notifications. Island timer completion is always silent."), timerFrame));

    // The binding and the flag are captured by copy, so the callback doesn't depend on this struct
    // staying alive. The flag therefore keeps the value it had when the sections were added, while
    // the settings are read afresh on each run.
    refresh.add([settings = settings, desktopShowsVolumePopup = desktopShowsVolumePopup, profileDetail, timerSound,
                 review, timerDetail] {
        const SystemIntegrationSettings current = settings.get();
        profileDetail->setText(text(Presentation::systemIntegrationProfileDetail(current, desktopShowsVolumePopup)));
        const bool toSystem = current.timerAlertDestination == TimerAlertDestination::system;
        // With the island destination the sound box is greyed out but keeps its check mark and
        // stored value, so switching back to the desktop restores the earlier choice. The
        // permissions button is hidden instead.
        timerSound->setEnabled(toSystem);
        review->setVisible(toSystem);
        timerDetail->setText(text(Presentation::systemIntegrationTimerDetail(current.timerAlertDestination)));
    });
}

}  // namespace nimbrel
