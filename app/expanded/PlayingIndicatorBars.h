#pragma once

#include <QWidget>

#include "app/expanded/PlayingIndicatorMotion.h"
#include "core/appearance/RGBAColor.h"

class QPainter;

namespace nimbrel {

class AppearanceModel;
class FrameClock;
class TimeSource;

// The little level meter beside a playing track (PlayingIndicatorLook). The bars move only while
// `animating` with full motion and while the meter is visible, on the frame clock (PlayingIndicatorMotion,
// which also eases the switch between moving and still bars); otherwise nothing repaints. It follows the
// appearance's motion level. Hidden from assistive technologies.
class PlayingIndicatorBars : public QWidget {
    Q_OBJECT
public:
    // `clock` (the program's continuous clock) phases the bars; it and `frames` outlive the meter.
    PlayingIndicatorBars(const AppearanceModel& appearance, FrameClock& frames, const TimeSource& clock, bool animating,
                         int count, double scale, const RGBAColor& tint, QWidget* parent = nullptr);

    bool isLive() const { return motion_.isLive(); }
    // 0 still, 1 live, between while the switch runs.
    double liveness() const { return motion_.liveness(); }
    void setTint(const RGBAColor& tint);
    const RGBAColor& tint() const { return tint_; }

    QSize sizeHint() const override;

    // Draws `count` bars at `seconds` centred in `rect`, `liveness` of the way from still to live: the one
    // drawing of the meter, for any surface.
    static void paint(QPainter& painter, const QRectF& rect, int count, double scale, double liveness, double seconds,
                      const RGBAColor& tint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateMotion();

    bool animating_;
    int count_;
    double scale_;
    RGBAColor tint_;
    PlayingIndicatorMotion motion_;
};

}  // namespace nimbrel
