/*
 * Wires a button or a slider to a settings binding in both directions: Qt signals write to the
 * binding, and the returned closure reads it back into the control. That closure holds a reference
 * to the control, so it must not run after the control is destroyed.
 */
#include "app/settings/SettingsControlBinding.h"

namespace nimbrel::SettingsControlBinding {

Refresh toggle(QAbstractButton& box, SettingsBinding<bool> binding) {
    box.setCheckable(true);
    // setChecked does not emit clicked, as it would toggled, so showing a value writes nothing
    // back.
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
    const auto write = [binding, scale, afterWrite = std::move(afterWrite)](int position) {
        binding.set(scale.valueAt(position));
        if (afterWrite) afterWrite();
    };
    // While the knob is held nothing is written: the release writes where it was let go.
    QObject::connect(&slider, &QSlider::valueChanged, &slider, [&slider, write](int position) {
        if (!slider.isSliderDown()) write(position);
    });
    QObject::connect(&slider, &QSlider::sliderReleased, &slider, [&slider, write] { write(slider.value()); });
    return [&slider, binding, scale] {
        if (slider.isSliderDown()) return;
        // setValue emits valueChanged too, so without the blocker a refresh would write the
        // stepped value back.
        const QSignalBlocker blocker(&slider);
        slider.setValue(scale.positionOf(binding.get()));
    };
}

}  // namespace nimbrel::SettingsControlBinding
