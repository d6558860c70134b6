/*
 * Ties one panel to one layout model and carries placements and modes from the overlay to the
 * panel. Construction makes the layout, then the panel, then the views that read the layout, and
 * last the observer that forwards the drawn outline. Afterwards update changes the geometry and
 * apply changes input, visibility and focus, so new frames affect the panel's input only at the
 * next apply.
 */
#include "app/overlay/OverlayWindowController.h"

#include <utility>

#include <QWidget>

#include "app/overlay/IslandHostingView.h"
#include "app/overlay/OverlayInteractionPolicy.h"

namespace nimbrel {

OverlayWindowController::OverlayWindowController(OverlayPanelClient& panels, const Placement& placement,
                                                 const RootViewFactory& rootView, PointerLocation pointerLocation)
    : placement_(placement),
      pointerLocation_(std::move(pointerLocation)),
      layout_(std::make_unique<OverlayLayoutModel>(placement.frames)),
      panel_(panels.createPanel(placement.frames.panel)) {
    applyWindowBehaviour();
    panel_->setContentView(std::make_unique<IslandHostingView>(rootView(*layout_)));
    // The raw panel pointer relies on the subscription being declared after the panel, and so
    // destroyed before it.
    outlineObservation_ = layout_->outline().addObserver(
        [panel = panel_.get()](const QPainterPath& outline) { panel->setOutline(outline); });
}

void OverlayWindowController::update(const Placement& placement) {
    // Read before placement_ is overwritten, since the comparison below needs the previous width.
    const double oldExpandedWidth = placement_.frames.expanded.width;
    placement_ = placement;
    layout_->setFrames(placement_.frames);
    // A height measured at another width no longer holds: the island falls back to the frame's
    // resting height, and 0 marks the content as unmeasured.
    if (placement_.frames.expanded.width != oldExpandedWidth || layout_->expandedContentHeight().value() == 0) {
        layout_->setRenderedExpandedHeight(placement_.frames.expanded.height);
        layout_->setExpandedContentHeight(0);
    }
    applyWindowBehaviour();
    panel_->setFrame(placement_.frames.panel);
}

void OverlayWindowController::apply(const HUDMode& mode, bool keyboardMode, bool pointerInside,
                                    bool compactShowsContent) {
    // Read before the calls below change the panel, so the decision to give the focus back rests
    // on the state at entry.
    const bool wasKey = panel_->isKey();
    const OverlayPanelPlan plan = OverlayInteractionPolicy::plan({
        .mode = mode.kind(),
        .keyboardMode = keyboardMode,
        .pointerInside = pointerInside,
        .compactShowsContent = compactShowsContent,
        .pointer = pointerLocation_(),
        .frames = placement_.frames,
        .peekGlobalRect = layout_->peekGlobalRect(),
        .renderedExpandedGlobal = layout_->renderedExpandedGlobal(),
    });
    // Set on every call, because the area follows the frames and drawn heights even while the
    // interaction mode stays the same.
    panel_->setPassiveInputArea(plan.passiveInputArea);
    if (panel_->interactionMode() != plan.interactionMode) {
        panel_->setInteractionMode(plan.interactionMode);
    }
    if (!plan.orderedIn) {
        panel_->orderOut();
        return;
    }
    // A panel that is key is ordered in, so giving the focus back before or after ordering front is
    // the same; a panel takes the focus only once it is ordered in.
    if (plan.focus == OverlayPanelPlan::Focus::resign && wasKey) {
        panel_->resignKey();
    }
    if (!panel_->isOrderedIn()) {
        panel_->orderFront();
    }
    if (plan.focus == OverlayPanelPlan::Focus::take) {
        panel_->makeKey();
    }
}

void OverlayWindowController::retire() {
    panel_->orderOut();
    panel_->setContentView(nullptr);
}

void OverlayWindowController::applyWindowBehaviour() {
    panel_->applyFullscreenBehavior(placement_.showInFullscreen);
    panel_->setExcludedFromScreenCapture(placement_.hideFromScreenCapture);
}

}  // namespace nimbrel
