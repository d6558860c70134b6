#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QRectF>
#include <QTimer>
#include <QWidget>

#include "app/calendar/CalendarTilePresentation.h"
#include "app/design/AnimatedValue.h"
#include "app/design/ContentTransition.h"
#include "app/design/IdleWingContent.h"
#include "app/expanded/PlayingIndicatorMotion.h"
#include "app/overlay/CompactRibbonInputs.h"
#include "app/overlay/IslandViewEnvironment.h"
#include "app/overlay/WingArtworkTransition.h"
#include "core/concurrency/Subscription.h"
#include "core/display/HUDFrames.h"

namespace nimbrel {

// The collapsed island: two small wings, beside the camera housing on a display with one, or at the two
// ends of a capsule without one. What they show comes from the live-activity policy over the gathered
// inputs; the models push their changes, and while the ribbon is shown a 30 s timer refreshes what
// depends on the time (the meeting countdown, the date). A change of the trailing wing fades it in with
// the motion level. It is one accessibility element, "Nimbrel status ribbon", valued with a summary of
// both wings. The island surface places it over the compact rectangle and handles its clicks.
class CompactRibbonView : public QWidget {
    Q_OBJECT
public:
    explicit CompactRibbonView(const IslandViewEnvironment& environment, QWidget* parent = nullptr);

    void setFrames(const HUDFrames& frames);
    // The track-skip nudge of the island gestures: -1, 0 or +1.
    void setSkipNudge(double direction);

    const CompactRibbonInputs& inputs() const { return inputs_; }
    const IdleWingContent& leadingWing() const { return leading_; }
    const IdleWingContent& trailingWing() const { return trailing_.current(); }
    // The trailing wing's change: the new wing fades in as the old one (`previous()`) fades out.
    const ContentTransition<IdleWingContent>& trailingChange() const { return trailing_; }
    double trailingOpacity() const { return trailing_.progress(); }
    // The album tile, fading to a new track's while the track key changes.
    const ContentTransition<WingArtworkPicture>& artwork() const { return artwork_.picture(); }
    // Whether the playing bars move (and the frame clock runs for them).
    bool barsLive() const { return bars_.isLive(); }
    bool isRefreshTimerActive() const { return refreshTimer_.isActive(); }
    // What assistive technologies read as the ribbon's value.
    QString accessibleSummary() const { return summary_; }
    // Reads the models and the clock again.
    void refresh();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double naturalWidth(const IdleWingContent& wing) const;
    bool mediaIsPlaying() const;
    void updateBars();
    void paintWing(QPainter& painter, const IdleWingContent& wing, const QRectF& rect);
    // Where the date mark's ink lies within its natural box, measured once per date.
    QRectF dateInk(const CalendarTileContent& date) const;
    // The date mark with its ink centred in `rect`, scaled down to keep within the content inset.
    void paintDate(QPainter& painter, const QRectF& rect);

    IslandViewEnvironment environment_;
    HUDFrames frames_;
    CompactRibbonInputs inputs_;
    IdleWingContent leading_;
    ContentTransition<IdleWingContent> trailing_;
    QString summary_;
    AnimatedValue nudge_;
    WingArtworkTransition artwork_;
    PlayingIndicatorMotion bars_;
    QTimer refreshTimer_;
    mutable std::optional<std::pair<CalendarTileContent, QRectF>> measuredDate_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
