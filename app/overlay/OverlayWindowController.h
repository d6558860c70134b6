#pragma once

#include <functional>
#include <memory>

#include "app/overlay/OverlayLayoutModel.h"
#include "core/concurrency/Subscription.h"
#include "core/display/DisplaySnapshot.h"
#include "core/display/HUDFrames.h"
#include "core/events/HUDMode.h"
#include "platform/overlay/OverlayPanel.h"
#include "platform/overlay/OverlayPanelClient.h"

class QWidget;

namespace nimbrel {

// One display's island: its overlay panel, and the layout model every view on that panel shares. The
// overlay creates, updates, parks and retires controllers and tells each the island's mode, which the
// controller turns into the panel's input behaviour (OverlayInteractionPolicy). Main thread only.
class OverlayWindowController {
public:
    // Builds the island's root view, bound to the panel's layout model.
    using RootViewFactory = std::function<std::unique_ptr<QWidget>(OverlayLayoutModel& layout)>;
    // Where the pointer is now, in global points.
    using PointerLocation = std::function<Point()>;

    struct Placement {
        HUDFrames frames;
        DisplaySnapshot snapshot;
        bool showInFullscreen = true;
        bool hideFromScreenCapture = false;
    };

    // A panel on the placement's panel frame, passive and ordered out, holding the root view in a
    // hosting view; the overlay then orders it in and applies the mode.
    OverlayWindowController(OverlayPanelClient& panels, const Placement& placement, const RootViewFactory& rootView,
                            PointerLocation pointerLocation);
    OverlayWindowController(const OverlayWindowController&) = delete;
    OverlayWindowController& operator=(const OverlayWindowController&) = delete;

    // New frames for the display. The measured expanded height survives unless the expanded width
    // changed or nothing was measured yet. Neither orders the panel in or out nor changes its input.
    void update(const Placement& placement);

    // Applies the island's state to the panel. The pointer is read once.
    void apply(const HUDMode& mode, bool keyboardMode, bool pointerInside, bool compactShowsContent);

    // Orders the panel out and releases the island's views on it.
    void retire();

    OverlayPanel& panel() const { return *panel_; }
    OverlayLayoutModel& layout() const { return *layout_; }
    const HUDFrames& frames() const { return placement_.frames; }
    const DisplaySnapshot& snapshot() const { return placement_.snapshot; }

private:
    void applyWindowBehaviour();

    Placement placement_;
    PointerLocation pointerLocation_;
    // Declared before the panel: the views the panel holds read it until they go.
    std::unique_ptr<OverlayLayoutModel> layout_;
    std::unique_ptr<OverlayPanel> panel_;
    // Hands the drawn outline to the panel; ends before the panel goes.
    Subscription outlineObservation_;
};

}  // namespace nimbrel
