#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QAbstractButton>

#include "app/bluetooth/HeadphoneArtworkBreathing.h"
#include "app/bluetooth/HeadphoneArtworkLook.h"
#include "app/design/AnimatedValue.h"
#include "app/design/ContentTransition.h"
#include "app/expanded/PlayingIndicatorMotion.h"
#include "app/overlay/IslandViewEnvironment.h"
#include "app/overlay/PeekWingPresentation.h"
#include "app/overlay/WingArtworkTransition.h"
#include "core/concurrency/Subscription.h"
#include "core/display/HUDFrames.h"
#include "core/events/HUDEvent.h"

class QGraphicsOpacityEffect;

namespace nimbrel {

class HeadphoneArtworkPlayer;
class MarqueeText;
class ModuleRowView;

// The peek: one presented event while the island is in peek mode. Beside a camera housing it shows two
// wings (the event's picture left of the housing, its value right of it) and, when the island surface
// reserves the lip, one line of text under the housing; without a housing it shows the event's module
// row. Each new event is revealed at full motion: the wings spring 8 points out from the housing while
// they and the lip fade in. A click (or the accessible press) opens the island on the event's page, or
// the updates pane for an update announcement. The widget covers the peek surface and the lip below it;
// the island surface sets its geometry and hands it the event, the frames and the lip height.
class PeekCardView : public QAbstractButton {
    Q_OBJECT
public:
    explicit PeekCardView(const IslandViewEnvironment& environment, QWidget* parent = nullptr);
    ~PeekCardView() override;

    // The event shown; none shows nothing and takes no clicks. A new event id replays the reveal.
    void setEvent(const std::optional<HUDEvent>& event);
    // The panel's frames, the lip height the surface reserved (26 or 0) and, when the surface knows it,
    // the peek surface in panel-local coordinates.
    void setGeometryInputs(const HUDFrames& frames, double lipHeight, const std::optional<Rect>& surfaceLocal);
    // The track-skip nudge of the island gestures: -1, 0 or +1.
    void setSkipNudge(double direction);
    // The opacity the island surface fades the whole card with (0...1), over the reveal's own.
    void setContentOpacity(double opacity);
    double contentOpacity() const { return contentOpacity_; }

    const std::optional<HUDEvent>& event() const { return event_; }
    // The lip text as drawn; none when no lip row shows.
    std::optional<QString> lipText() const;
    const PeekLeadingWing& leadingWing() const { return leading_; }
    const PeekTrailingWing& trailingWing() const { return trailing_; }
    // 0 while hidden before the reveal, 1 once revealed.
    double revealProgress() const { return reveal_.value(); }
    // The trailing wing's value text (or the ring's number), rolling while it changes.
    const ContentTransition<QString>& valueText() const { return valueText_; }
    // The album tile, fading to a new track's while the track key changes.
    const ContentTransition<WingArtworkPicture>& artwork() const { return artwork_.picture(); }
    // Whether the playing bars move (and the frame clock runs for them).
    bool barsLive() const { return bars_.isLive(); }
    // The headset picture of the leading wing, and how far it has arrived (0 to 1).
    const HeadphoneArtworkPicture& headphonePicture() const { return headphone_; }
    double headphoneArrival() const { return headphoneArrival_.value(); }
    // The symbol's breath (1 while still) and the poster's video player (none while no video is wanted):
    // the peek lets both move for the event it shows, as far as the motion setting allows.
    double headphoneBreath() const { return headphoneBreathing_.factor(); }
    const HeadphoneArtworkPlayer* headphonePlayer() const { return headphonePlayer_.get(); }
    // How far the bars have switched from still to live.
    double barsLiveness() const { return bars_.liveness(); }
    bool showsWings() const;
    ModuleRowView* moduleRow() const { return row_; }
    // The click: opens the island at the event's page, or the updates pane.
    void openPage(const HUDEvent& event);
    void reveal();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double sizeScale() const;
    Rect surface() const;
    void refresh();
    // A new event shows its values at once; later changes of the same event animate.
    void refreshWings(bool animate);
    void updateBars();
    // The headset picture of the leading wing, as the user's artwork style wants it.
    HeadphoneArtworkPicture resolveHeadphonePicture() const;
    void updateHeadphoneMotion();
    bool fullMotion() const;
    void rebuildChildren();
    void layoutChildren();
    void applyRevealOpacity();
    // The reveal's opacity times the surface's.
    double drawnOpacity() const;
    void paintWings(QPainter& painter, const Rect& notch);
    void paintLeadingWing(QPainter& painter, const QRectF& rect);
    void paintTrailingWing(QPainter& painter, const QRectF& rect);
    void paintLip(QPainter& painter);

    IslandViewEnvironment environment_;
    std::optional<HUDEvent> event_;
    HUDFrames frames_;
    double lipHeight_ = 0;
    std::optional<Rect> surfaceLocal_;
    double contentOpacity_ = 1;
    PeekWingInputs inputs_;
    PeekLeadingWing leading_;
    // The headset's picture, while the leading wing shows one.
    HeadphoneArtworkPicture headphone_;
    PeekTrailingWing trailing_;
    AnimatedValue reveal_;
    AnimatedValue ringFraction_;
    // 0 before a headset's picture arrives, 1 once it has.
    AnimatedValue headphoneArrival_;
    HeadphoneArtworkBreathing headphoneBreathing_;
    std::unique_ptr<HeadphoneArtworkPlayer> headphonePlayer_;
    AnimatedValue nudge_;
    ContentTransition<QString> valueText_;
    WingArtworkTransition artwork_;
    PlayingIndicatorMotion bars_;
    ModuleRowView* row_ = nullptr;
    MarqueeText* mediaLip_ = nullptr;
    QGraphicsOpacityEffect* childOpacity_ = nullptr;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
