#pragma once

#include "app/design/ContentTransition.h"
#include "app/design/IslandButton.h"
#include "app/expanded/MediaCardPresentation.h"
#include "app/expanded/MediaSymbolSwapLook.h"

namespace nimbrel {

// One circular button of the media card (a transport button or the heart): the island's circle
// style, never prominent, with the slot's symbol in its tint and opacity. Read out as a button with the
// slot's label and, when it has one, its value ("On"/"Off", "Favorited"/"Not favorited"), checked while
// selected, pressed by the press action. A new slot with another symbol swaps the symbols by the motion
// level (MediaSymbolSwapLook).
class MediaTransportButton : public IslandButton {
    Q_OBJECT
public:
    MediaTransportButton(const AppearanceModel& appearance, FrameClock& clock, const MediaTransportSlot& slot,
                         QWidget* parent = nullptr);

    const MediaTransportSlot& slot() const { return slot_; }
    // Shows `slot` in place of the present one (the same button in a new state).
    void setSlot(const MediaTransportSlot& slot);
    const ContentTransition<MediaSymbolFace>& symbol() const { return symbol_; }
    QSize sizeHint() const override;

protected:
    RGBAColor fillFor(ButtonInteraction interaction) const override;
    double pressedScale() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applySlotState();
    void paintSymbol(QPainter& painter, const QPointF& centre, const MediaSymbolFace& face,
                     const MediaSymbolLayer& layer) const;

    MediaTransportSlot slot_;
    ContentTransition<MediaSymbolFace> symbol_;
    // Whether the running swap is the replace effect (it began at full motion) or a cross-fade.
    bool replaces_ = false;
};

}  // namespace nimbrel
