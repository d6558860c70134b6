#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QPointF>
#include <QWidget>

#include "app/design/AnimatedValue.h"
#include "app/overlay/HUDHoverPulse.h"
#include "app/overlay/HUDSurfaceEnvironment.h"
#include "app/overlay/HUDSurfacePresentation.h"
#include "app/overlay/IslandExpansionObserver.h"
#include "app/overlay/IslandGestureController.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class CompactRibbonView;
class ExpandedHUDView;
class IslandContentEffect;
class IslandDropHandler;
class OverlayLayoutModel;
class PeekCardView;

// The root view of every overlay panel: the island hanging from the panel's top edge, shaped and sized
// by the HUD mode (HUDSurfacePresentation), with the compact ribbon, the peek card or the expanded view
// inside. It owns the island's small behaviours: the collapsed island's visibility, the pulse when the
// pointer arrives, the tap on the compact island, the upward swipe that collapses the open island, the
// drop target for files, the report that an expansion settled, and the peek's lip height and narrowed
// width, which it writes into the panel's layout model for the pointer zones. The outline's size,
// radii, opacity, scale and ring move on the shared frame clock with the motion level and nothing
// repaints while nothing moves. The drawn island's outline goes into the layout model for the panel,
// which shows and takes the pointer only there; an invisible island has an empty outline, and the panel
// shows nothing. Main thread only.
class HUDSurfaceView final : public QWidget {
    Q_OBJECT
public:
    HUDSurfaceView(const HUDSurfaceEnvironment& environment, OverlayLayoutModel& layout, QWidget* parent = nullptr);
    ~HUDSurfaceView() override;

    // The inputs of the surface's decisions as they stand now.
    HUDSurfaceInputs inputs() const;
    // The island as drawn now (panel-local, y down), before its scale.
    QRectF drawnIsland() const;
    double drawnOpacity() const { return opacity_.value(); }
    double drawnScale() const { return scale_.value(); }
    bool shelfDropTargeted() const { return shelfDropTargeted_.value(); }
    bool hoverPulse() const;

    IslandGestureBridge& gestureBridge() { return gestures_.bridge(); }
    // The expanded view while the island is open.
    ExpandedHUDView* expandedView() const { return expanded_; }
    CompactRibbonView& compactRibbon() const { return *ribbon_; }
    PeekCardView& peekCard() const { return *peek_; }

    // Starts the pulse that acknowledges the pointer's arrival.
    void acknowledgePointerArrival();
    // The tap on the compact island.
    void compactTapped();
    // A drag over the island ended with this translation (y down).
    void dragEnded(QPointF translation);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void modeChanged();
    void hoveringChanged(bool hovering);
    void placeContent(const HUDSurfaceShape& shape);
    // Fades and scales each piece of content with its own fade and the island's opacity and scale, and
    // lets go of content that has faded out.
    void applyContentMotion();
    // Returns the opacity the content is drawn at.
    double applyContentMotion(QWidget& content, IslandContentEffect* effect, const AnimatedValue& fade,
                              IslandContent kind);
    void publishPeekGeometry(const HUDSurfaceInputs& inputs);
    void openExpandedView();
    void closeExpandedView();
    // Asks for the panel's shape to follow the island once this turn of the main loop ends.
    void scheduleMask();
    void updateMask();
    MotionAnimation modeAnimation(HUDMode::Kind mode) const;
    bool fullMotion() const;

    HUDSurfaceEnvironment environment_;
    OverlayLayoutModel& layout_;
    IslandGestureController gestures_;
    IslandExpansionObserver expansion_;
    HUDHoverPulse pulse_;
    std::unique_ptr<IslandDropHandler> drops_;
    CompactRibbonView* ribbon_;
    PeekCardView* peek_;
    ExpandedHUDView* expanded_ = nullptr;
    ObservableValue<bool> shelfDropTargeted_{false};
    std::optional<HUDMode::Kind> lastMode_;
    IslandContent content_ = IslandContent::nothing;
    IslandContentEffect* ribbonEffect_;
    IslandContentEffect* expandedEffect_ = nullptr;
    std::optional<HUDSurfaceShape> lastShape_;
    // The press of a drag over the island, in global Qt coordinates.
    std::optional<QPointF> pressAt_;
    bool maskPending_ = false;
    // Counts refreshes, so that one started within another's content placement is noticed.
    std::uint64_t refreshGeneration_ = 0;

    AnimatedValue centreX_;
    AnimatedValue width_;
    AnimatedValue height_;
    AnimatedValue radius_;
    AnimatedValue topRadius_;
    AnimatedValue opacity_;
    AnimatedValue scale_;
    AnimatedValue ring_;
    AnimatedValue ribbonFade_;
    AnimatedValue peekFade_;
    AnimatedValue expandedFade_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
