/*
 * Builds two switches with a caption under each, then a section that holds only a note. The
 * switches are bound to members of the accessibility settings, and the bindings are handed to
 * refresh_, which is set up from the same settings store's schema. The pane keeps no copy of the
 * values itself.
 */
#include "app/settings/AccessibilitySettingsView.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/SettingsControlBinding.h"
#include "app/settings/SettingsTextStyle.h"
#include "app/shell/SettingsStore.h"

namespace nimbrel {

AccessibilitySettingsView::AccessibilitySettingsView(const SettingsPaneEnvironment& environment, QWidget* parent)
    : SettingsForm(parent), refresh_(environment.settings.schema()) {
    using NimbrelLocalization::text;
    SettingsStore& settings = environment.settings;
    QVBoxLayout& first = addSection();
    // Made without a parent: the layout it is added to passes it to the widget that the layout
    // belongs to, which then owns it.
    auto* timeouts = new QCheckBox(text("Longer event timeouts"));
    first.addWidget(timeouts);
    first.addWidget(SettingsTextStyle::makeCaption(text("Doubles how long event cards stay on screen."), this));
    auto* keyboard = new QCheckBox(text("Prefer keyboard interaction"));
    first.addWidget(keyboard);
    first.addWidget(SettingsTextStyle::makeCaption(
        text("The island takes keyboard focus whenever it expands, not only via the shortcut."), this));
    // The two member pointers name the path to the value: first the group in the schema, then the
    // field in that group.
    refresh_.add(SettingsControlBinding::toggle(
        *timeouts, settings.binding(&SettingsSchema::accessibility, &AccessibilitySettings::extendedTimeouts)));
    refresh_.add(SettingsControlBinding::toggle(
        *keyboard, settings.binding(&SettingsSchema::accessibility, &AccessibilitySettings::keyboardModePreferred)));

    addSection().addWidget(SettingsTextStyle::makeCaption(
        text("Reduce Motion and Increase Contrast follow the desktop's settings: Reduce Motion while its "
             "animations are off, Increase Contrast while its high contrast is on."),
        this));
}

}  // namespace nimbrel
