#pragma once

#include "app/design/IslandButton.h"
#include "app/now/NowOverviewPresentation.h"

class QPainter;

namespace nimbrel {

// The overview's link style: the label over a rounded rectangle that shows while the pointer hovers and
// darkens while pressed; a pressed button shrinks a little at full motion. The whole rectangle takes
// clicks. Subclasses paint the label.
class NowOverviewLinkButton : public IslandButton {
    Q_OBJECT
protected:
    NowOverviewLinkButton(const AppearanceModel& appearance, FrameClock& clock, QWidget* parent);

    NowOverviewMetrics metrics() const;
    RGBAColor fillFor(ButtonInteraction interaction) const override;
    double pressedScale() const override { return NowOverviewPresentation::linkPressedScale; }
    void paintEvent(QPaintEvent* event) override;
    // Paints the label over the whole rectangle, in the button's own coordinates.
    virtual void paintLabel(QPainter& painter) const = 0;
};

}  // namespace nimbrel
