#pragma once

#include <QWidget>
#include <functional>

#include "app/settings/SettingsSliderScale.h"
#include "app/shell/SettingsBinding.h"

class QLabel;
class QSlider;

namespace nimbrel {

// A titled slider over a Double binding, with the bound value shown as text beside the title. The
// slider moves in the steps of its scale; only the person's own moves write, each the
// stepped value. refresh() shows the bound value again without writing: a value between two steps
// keeps its own text and puts the knob on the nearest step.
class SettingsValueSlider : public QWidget {
public:
    SettingsValueSlider(const QString& title, SettingsBinding<double> value, SettingsSliderScale scale,
                        std::function<QString(double)> format, QWidget* parent = nullptr);

    void refresh();
    QSlider& slider() const { return *slider_; }
    QString valueText() const;

private:
    void showValueText(double value);

    SettingsBinding<double> value_;
    std::function<void()> refreshKnob_;
    std::function<QString(double)> format_;
    QLabel* valueLabel_;
    QSlider* slider_;
};

}  // namespace nimbrel
