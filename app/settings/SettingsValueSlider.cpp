/*
 * Joins a slider, a value text and a binding into one control. The binding holds the value, and
 * the scale translates it to and from the slider's whole positions. refresh brings the knob and
 * the text in line with the binding, while a drag changes only the text until the value is
 * written.
 */
#include "app/settings/SettingsValueSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "app/settings/SettingsControlBinding.h"
#include "app/settings/SettingsTextStyle.h"

namespace nimbrel {

// The format must hold a callable, since the refresh at the end of construction already uses it.
SettingsValueSlider::SettingsValueSlider(const QString& title, SettingsBinding<double> value, SettingsSliderScale scale,
                                         std::function<QString(double)> format, QWidget* parent)
    : QWidget(parent),
      value_(std::move(value)),
      format_(std::move(format)),
      valueLabel_(new QLabel(this)),
      slider_(new QSlider(Qt::Horizontal, this)) {
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setTextFormat(Qt::PlainText);
    valueLabel_->setTextFormat(Qt::PlainText);
    // Characters of equal width keep the label from changing size as digits change during a drag.
    valueLabel_->setFont(SettingsTextStyle::monospacedBody(font()));
    valueLabel_->setContentsMargins(8, 2, 8, 2);
    SettingsTextStyle::setSecondary(*valueLabel_, true);
    valueLabel_->setStyleSheet(QStringLiteral("QLabel { background: rgba(127, 127, 127, 0.12); border-radius: 9px; }"));

    auto* header = new QHBoxLayout;
    header->addWidget(titleLabel);
    header->addStretch(1);
    header->addWidget(valueLabel_);

    slider_->setAccessibleName(title);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(6);
    layout->addLayout(header);
    layout->addWidget(slider_);

    // After a move the text follows the knob; the knob itself stays where the person put it.
    refreshKnob_ = SettingsControlBinding::slider(*slider_, value_, scale, [this] { showValueText(value_.get()); });
    // While the knob is held the text follows it; the value is written when it is let go.
    connect(slider_, &QSlider::sliderMoved, this,
            [this, scale](int position) { showValueText(scale.valueAt(position)); });
    // Has to come after refreshKnob_ is assigned: calling an empty std::function throws.
    refresh();
}

QString SettingsValueSlider::valueText() const {
    return valueLabel_->text();
}

void SettingsValueSlider::refresh() {
    refreshKnob_();
    // Read from the binding, not from the knob: with a lower bound of 0 and a step of 1, a bound
    // 2.4 shows the knob at 2 but the text for 2.4.
    showValueText(value_.get());
}

void SettingsValueSlider::showValueText(double value) {
    const QString text = format_(value);
    valueLabel_->setText(text);
    // Gives assistive tools the formatted value, as the slider itself knows only its position.
    slider_->setAccessibleDescription(text);
}

}  // namespace nimbrel
