#pragma once

#include "app/design/IslandButton.h"
#include "app/expanded/MediaCardPresentation.h"

namespace nimbrel {

// One circular button of the media card (a transport button or the heart): the island's circle
// style, never prominent, with the slot's symbol in its tint and opacity. Read out with the slot's
// label and, when it has one, its value.
class MediaTransportButton : public IslandButton {
    Q_OBJECT
public:
    MediaTransportButton(const AppearanceModel& appearance, FrameClock& clock, const MediaTransportSlot& slot,
                         QWidget* parent = nullptr);

    const MediaTransportSlot& slot() const { return slot_; }
    QSize sizeHint() const override;

protected:
    RGBAColor fillFor(ButtonInteraction interaction) const override;
    double pressedScale() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    MediaTransportSlot slot_;
};

}  // namespace nimbrel
