#include "app/settings/SettingsControlBinding.h"

namespace nimbrel::SettingsControlBinding {

Refresh toggle(QAbstractButton& box, SettingsBinding<bool> binding) {
    box.setCheckable(true);
    QObject::connect(&box, &QAbstractButton::clicked, &box, [binding](bool checked) { binding.set(checked); });
    return [&box, binding] {
        const QSignalBlocker blocker(&box);
        box.setChecked(binding.get());
    };
}

Refresh slider(QSlider& slider, SettingsBinding<double> binding, SettingsSliderScale scale,
               std::function<void()> afterWrite) {
    slider.setRange(0, scale.lastPosition());
    slider.setSingleStep(1);
    slider.setPageStep(1);
    QObject::connect(&slider, &QSlider::valueChanged, &slider,
                     [binding, scale, afterWrite = std::move(afterWrite)](int position) {
                         binding.set(scale.valueAt(position));
                         if (afterWrite) afterWrite();
                     });
    return [&slider, binding, scale] {
        const QSignalBlocker blocker(&slider);
        slider.setValue(scale.positionOf(binding.get()));
    };
}

}  // namespace nimbrel::SettingsControlBinding
