#pragma once

#include <QWidget>

#include "core/appearance/RGBAColor.h"

namespace nimbrel {

// The display-only level bar of the volume, power and timer views: a faint capsule track over the
// width it is given, and a capsule of the tint from its leading edge as long as the level
// (HUDBarLook). It takes no input and is not an element of its own for assistive technologies.
class HUDBar : public QWidget {
    Q_OBJECT
public:
    // `height` in points; the bar takes at least `minimumWidth` and at most `maximumWidth`.
    HUDBar(double value, const RGBAColor& tint, double height, QWidget* parent = nullptr);

    double value() const { return value_; }
    const RGBAColor& tint() const { return tint_; }
    double barHeight() const { return height_; }
    // The length of the fill at the bar's present width.
    double fillWidth() const;

    // Sets the least and the greatest width and the height, in points.
    void setLengths(double minimumWidth, double maximumWidth, double height);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_;
    RGBAColor tint_;
    double height_ = 0;
};

}  // namespace nimbrel
