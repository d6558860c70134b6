#pragma once

#include <QString>

#include "app/design/IslandCapsuleButton.h"

namespace nimbrel {

// A capsule for one quick-timer preset: "5 min" on one line, or the number above "min" where one line
// does not fit. At least 44 points square (28 × s from scale 44/28 on), and grows with the room it gets;
// its fill and text brighten under the pointer.
class SystemCompactTimerPresetButton : public IslandCapsuleButton {
    Q_OBJECT
public:
    SystemCompactTimerPresetButton(const AppearanceModel& appearance, FrameClock& clock, int minutes,
                                   QWidget* parent = nullptr);

    int minutes() const { return minutes_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    RGBAColor fillFor(ButtonInteraction interaction) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The least side: max(44, 28 × s).
    double floorSide() const;
    QFont numberFont() const;
    // The one-line text's width with its insets.
    double oneLineWidth() const;

    int minutes_;
    QString oneLine_;
};

}  // namespace nimbrel
