#pragma once

#include <QTimer>
#include <QWidget>

#include "core/appearance/RGBAColor.h"

class QPainter;

namespace nimbrel {

class AppearanceModel;
class TimeSource;

// The little level meter beside a playing track (PlayingIndicatorLook). The bars move only while
// `animating` with full motion and while the meter is visible: only then does a 30-per-second timer
// redraw them; otherwise they stand still and nothing repaints. Hidden from assistive technologies.
class PlayingIndicatorBars : public QWidget {
    Q_OBJECT
public:
    // `clock` (the program's continuous clock) phases the bars; it outlives the meter.
    PlayingIndicatorBars(const AppearanceModel& appearance, const TimeSource& clock, bool animating, int count,
                         double scale, const RGBAColor& tint, QWidget* parent = nullptr);

    bool isLive() const;
    void setTint(const RGBAColor& tint);
    bool isTicking() const { return ticker_.isActive(); }

    QSize sizeHint() const override;

    // Draws `count` bars at `seconds` centred in `rect`: the one drawing of the meter, for any surface.
    static void paint(QPainter& painter, const QRectF& rect, int count, double scale, bool live, double seconds,
                      const RGBAColor& tint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTicking();

    const AppearanceModel& appearance_;
    const TimeSource& clock_;
    bool animating_;
    int count_;
    double scale_;
    RGBAColor tint_;
    QTimer ticker_;
};

}  // namespace nimbrel
