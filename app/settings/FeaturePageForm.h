#pragma once

#include <QColor>
#include <functional>
#include <string_view>

#include "app/settings/FeaturePageRows.h"
#include "app/settings/SettingsForm.h"
#include "app/settings/SettingsPaneRefresh.h"
#include "app/settings/SettingsValueSlider.h"

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace nimbrel {

class SettingsStore;

// A feature page's form: its sections and the refreshes of its controls, which run after every change
// of the settings document and whenever the page asks (refreshAll, after another input it follows
// changed). Controls show their stored values under signal blockers; only the person's input writes.
class FeaturePageForm : public SettingsForm {
public:
    explicit FeaturePageForm(SettingsStore& settings, QWidget* parent = nullptr);

    void refreshAll() const { refresh_.refreshAll(); }

protected:
    // Each adds its control at the end of `section`, with its texts looked up in the string table.
    QCheckBox* addToggle(QVBoxLayout& section, std::string_view title, SettingsBinding<bool> binding);
    QLabel* addCaption(QVBoxLayout& section, std::string_view text);
    SettingsKindHeaderRow* addHeaderRow(QVBoxLayout& section, std::string_view title, const QString& symbol,
                                        QColor tint, SettingsBinding<bool> binding);
    // A "Duration" slider from `lower` to 10 seconds in steps of half a second.
    SettingsValueSlider* addDurationSlider(QVBoxLayout& section, SettingsBinding<double> seconds, double lower);
    // A low-battery threshold from 5 % to 50 % in steps of 5.
    SettingsValueSlider* addThresholdSlider(QVBoxLayout& section, SettingsBinding<std::int64_t> percent);
    SoundOptionRow* addSoundRow(QVBoxLayout& section, const QString& title, SettingsBinding<bool> binding,
                                std::function<void()> preview);
    // "Warn on low battery" with its threshold and cue, which are dimmed and disabled while it is off.
    void addLowBatteryWarning(QVBoxLayout& section, SettingsBinding<bool> warn, SettingsBinding<std::int64_t> threshold,
                              SettingsBinding<bool> sound, std::function<void()> preview);
    // Runs now and after every change.
    void onRefresh(std::function<void()> refresh) { refresh_.add(std::move(refresh)); }

    SettingsStore& settings_;

private:
    SettingsPaneRefresh refresh_;
};

// A section's frame, to show, hide or disable it as a whole.
QWidget& sectionFrame(QVBoxLayout& section);

}  // namespace nimbrel
