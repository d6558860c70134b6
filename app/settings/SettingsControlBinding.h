#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "app/settings/SettingsSliderScale.h"
#include "app/shell/SettingsBinding.h"

// Ties a standard control to one settings field. Each function returns the control's refresh: it shows
// the bound value under a signal blocker and writes nothing. Only the person's own input writes:
// a click, a chosen entry, a moved knob.
namespace nimbrel::SettingsControlBinding {

using Refresh = std::function<void()>;

Refresh toggle(QAbstractButton& box, SettingsBinding<bool> binding);

// The knob on the nearest step of the bound value; a move writes the stepped value, then runs
// `afterWrite` when one is given. A knob held by the pointer writes only when it is let go, and a
// refresh leaves it where the person holds it.
Refresh slider(QSlider& slider, SettingsBinding<double> binding, SettingsSliderScale scale,
               std::function<void()> afterWrite = {});

// Fills the box with the options' titles in order; a value that is no option shows no entry.
template <typename Choice>
Refresh choice(QComboBox& box, SettingsBinding<Choice> binding, std::vector<std::pair<Choice, QString>> options) {
    box.clear();
    for (const auto& option : options)
        box.addItem(option.second);
    QObject::connect(&box, &QComboBox::activated, &box, [binding, options](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < options.size()) {
            binding.set(options[static_cast<std::size_t>(index)].first);
        }
    });
    return [&box, binding, options] {
        const Choice value = binding.get();
        const auto found =
            std::find_if(options.begin(), options.end(), [&](const auto& option) { return option.first == value; });
        const QSignalBlocker blocker(&box);
        box.setCurrentIndex(found == options.end() ? -1 : static_cast<int>(found - options.begin()));
    };
}

}  // namespace nimbrel::SettingsControlBinding
