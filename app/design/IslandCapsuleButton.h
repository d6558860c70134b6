#pragma once

#include <algorithm>

#include <QPainter>

#include "app/design/FocusRingShape.h"
#include "app/design/IslandButton.h"

namespace nimbrel {

// An island button drawn as a capsule that shrinks about its centre while pressed. Only the drawn shape
// reacts to the pointer, also where its fill is transparent.
class IslandCapsuleButton : public IslandButton, public FocusRingShape {
    Q_OBJECT
public:
    using IslandButton::IslandButton;

    double focusRingCornerRadius() const override { return std::min(width(), height()) / 2.0; }

protected:
    double pressedScale() const override { return IslandButtonLook::pillPressedScale; }
    bool hitButton(const QPoint& position) const override;
    // Scales the painter about the centre by the press scale and fills the capsule in the current fill.
    void paintCapsule(QPainter& painter) const;
};

}  // namespace nimbrel
