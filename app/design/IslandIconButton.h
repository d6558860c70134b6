#pragma once

#include <QString>

#include "app/design/FocusRingShape.h"
#include "app/design/IslandButton.h"

namespace nimbrel {

// A small rounded-square button showing one symbol. The symbol is in the accent colour when the button
// is prominent; the background is the same either way. The label is for assistive technologies only.
class IslandIconButton : public IslandButton, public FocusRingShape {
    Q_OBJECT
public:
    static constexpr double standardDiameter = 28;
    static constexpr double standardSymbolPointSize = 11;
    static constexpr double requestedCornerRadius = 12;

    IslandIconButton(const AppearanceModel& appearance, FrameClock& clock, const QString& symbol, const QString& label,
                     bool isProminent, QWidget* parent = nullptr);

    bool isProminent() const { return isProminent_; }
    const QString& symbol() const { return symbol_; }
    // Another symbol and label, as where the button's meaning follows a state (mute and unmute).
    void setSymbol(const QString& symbol, const QString& label);
    // The colour the symbol is drawn in.
    RGBAColor symbolColor() const;
    double diameter() const { return diameter_; }
    // A larger button, or a symbol that follows the size scale: the side of the square and the symbol's
    // font size, in points.
    void setMetrics(double side, double symbolPointSize);
    // The whole button drawn fainter (1: opaque), as where a view fades its controls in and out.
    void setOpacity(double opacity);
    double opacity() const { return opacity_; }
    double focusRingCornerRadius() const override;

    QSize sizeHint() const override;

protected:
    RGBAColor fillFor(ButtonInteraction interaction) const override;
    double pressedScale() const override { return IslandButtonLook::circlePressedScale; }
    void paintEvent(QPaintEvent* event) override;
    // Only the drawn shape reacts, also where its fill is transparent.
    bool hitButton(const QPoint& position) const override;

private:
    QString symbol_;
    bool isProminent_;
    double diameter_ = standardDiameter;
    double symbolPointSize_ = standardSymbolPointSize;
    double opacity_ = 1;
};

}  // namespace nimbrel
