/*
 * Adds labelled controls to a settings page and ties each one to a stored value. An add method
 * creates the widget, places it at the end of the given section and, unless it is a plain caption,
 * registers a step with refresh_ that shows the stored value again. Registered steps keep raw
 * pointers or references to their widgets, so these must stay alive for as long as the form can
 * refresh.
 */
#include "app/settings/FeaturePageForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>
#include <array>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/FeaturePagePresentation.h"
#include "app/settings/SettingsControlBinding.h"
#include "app/settings/SettingsTextStyle.h"
#include "app/shell/SettingsStore.h"

namespace nimbrel {

// The form holds the store by reference, so the store has to outlive it.
FeaturePageForm::FeaturePageForm(SettingsStore& settings, QWidget* parent)
    : SettingsForm(parent), settings_(settings), refresh_(settings.schema()) {}

QCheckBox* FeaturePageForm::addToggle(QVBoxLayout& section, std::string_view title, SettingsBinding<bool> binding) {
    auto* box = new QCheckBox(NimbrelLocalization::text(title));
    // The box is created without a parent; adding it to an installed layout gives it one, and with
    // that an owner.
    section.addWidget(box);
    refresh_.add(SettingsControlBinding::toggle(*box, std::move(binding)));
    return box;
}

QLabel* FeaturePageForm::addCaption(QVBoxLayout& section, std::string_view text) {
    auto* caption = SettingsTextStyle::makeCaption(NimbrelLocalization::text(text), this);
    section.addWidget(caption);
    return caption;
}

SettingsKindHeaderRow* FeaturePageForm::addHeaderRow(QVBoxLayout& section, std::string_view title,
                                                     const QString& symbol, QColor tint,
                                                     SettingsBinding<bool> binding) {
    auto* row = new SettingsKindHeaderRow(NimbrelLocalization::text(title), symbol, tint);
    section.addWidget(row);
    refresh_.add(SettingsControlBinding::toggle(row->toggle(), std::move(binding)));
    return row;
}

SettingsValueSlider* FeaturePageForm::addDurationSlider(QVBoxLayout& section, SettingsBinding<double> seconds,
                                                        double lower) {
    auto* slider = new SettingsValueSlider(NimbrelLocalization::text("Duration"), std::move(seconds), {lower, 10, 0.5},
                                           settingsDurationText);
    section.addWidget(slider);
    refresh_.add([slider] { slider->refresh(); });
    return slider;
}

SettingsValueSlider* FeaturePageForm::addThresholdSlider(QVBoxLayout& section, SettingsBinding<std::int64_t> percent) {
    // The setting is a whole number while the slider works in doubles, so percentBinding stands
    // between them.
    auto* slider = new SettingsValueSlider(
        NimbrelLocalization::text("Low battery threshold"), percentBinding(std::move(percent)), {5, 50, 5},
        [](double value) { return QString::fromStdString(FeaturePagePresentation::percentLabel(value)); });
    section.addWidget(slider);
    refresh_.add([slider] { slider->refresh(); });
    return slider;
}

SoundOptionRow* FeaturePageForm::addSoundRow(QVBoxLayout& section, const QString& title, SettingsBinding<bool> binding,
                                             std::function<void()> preview) {
    auto* row = new SoundOptionRow(title, std::move(preview));
    section.addWidget(row);
    refresh_.add(SettingsControlBinding::toggle(row->toggle(), std::move(binding)));
    return row;
}

void FeaturePageForm::addLowBatteryWarning(QVBoxLayout& section, SettingsBinding<bool> warn,
                                           SettingsBinding<std::int64_t> threshold, SettingsBinding<bool> sound,
                                           std::function<void()> preview) {
    // Passed as a copy, unlike the other bindings, because the refresh step below still needs to
    // read it.
    addToggle(section, "Warn on low battery", warn);
    // Held as a plain QWidget pointer, like the row below, so that std::array can deduce one
    // element type for both.
    QWidget* slider = addThresholdSlider(section, std::move(threshold));
    QWidget* row = addSoundRow(section, NimbrelLocalization::text("Play sound on low battery"), std::move(sound),
                               std::move(preview));
    // Added after the controls it governs. It reads the stored value and not the checkbox, so the
    // group also follows when the setting is changed elsewhere.
    refresh_.add([warn, group = std::array{slider, row}] {
        const bool enabled = warn.get();
        for (QWidget* widget : group) {
            widget->setEnabled(enabled);
            // The search goes through all descendants, so labels nested deep inside a slider or
            // sound row are dimmed too.
            for (auto* label : widget->findChildren<QLabel*>())
                SettingsTextStyle::setSecondary(*label, !enabled);
        }
    });
}

// The section must already be installed on a widget, since the pointer to that widget is
// dereferenced here.
QWidget& sectionFrame(QVBoxLayout& section) {
    return *section.parentWidget();
}

}  // namespace nimbrel
