#pragma once

#include <functional>
#include <optional>

#include "app/design/AnimatedValue.h"
#include "app/expanded/ModuleElementView.h"

namespace nimbrel {

class AppearanceModel;
class FrameClock;

// The seek bar of the media card's position row: a faint capsule track with the played fraction filled
// from its leading edge (ScrubBarLook). Drags, clicks, the left and right arrow keys and the
// accessibility adjust actions become fractions for its owner; it never talks to a player. While a drag
// is under way it draws the fraction under the pointer, and returns to the owner's at the drag's end.
// The owner gives the accessible label and value. The track rises while hovered or dragged, springing
// with the press token at full motion and jumping otherwise (ScrubBarLook::trackAnimation).
class ScrubBar : public ModuleElementView {
    Q_OBJECT
public:
    using FractionHandler = std::function<void(double fraction)>;

    // `onLiveChange` (may be empty) hears every drag movement; `onCommit` every finished request.
    // `clock` moves the track's height; it outlives the bar.
    ScrubBar(const AppearanceModel& appearance, FrameClock& clock, FractionHandler onLiveChange,
             FractionHandler onCommit, QWidget* parent = nullptr);

    void setFraction(double fraction);
    double fraction() const { return fraction_; }
    std::optional<double> dragFraction() const { return dragFraction_; }
    bool isHovering() const { return hovering_; }
    // The height the capsules move to, and the height they are drawn at in this frame, in points.
    double trackHeight() const;
    double drawnTrackHeight() const { return drawnTrack_.value(); }
    // Draws the track at its height now, ending any rise or fall (a bar taking over from a hovered one
    // in a rebuilt card does not rise again).
    void finishTrackMotion();
    using ModuleElementView::setAccessibleElement;

    bool isAdjustable() const override { return true; }
    void adjust(AdjustDirection direction) override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void step(bool forward);
    // Moves the drawn track towards the height of the present hover and drag state.
    void raiseTrack();

    const AppearanceModel& appearance_;
    FractionHandler onLiveChange_;
    FractionHandler onCommit_;
    double fraction_ = 0;
    std::optional<double> dragFraction_;
    bool hovering_ = false;
    AnimatedValue drawnTrack_;
};

}  // namespace nimbrel
