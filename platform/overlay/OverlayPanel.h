#pragma once

#include <memory>

#include "core/display/Rect.h"

class QPainterPath;
class QWidget;

namespace nimbrel {

// One window of the island's overlay, as the island asks things of it: a borderless window above
// everything else that never activates the program, stands exactly where it is put (over the top edge
// and the camera housing too), takes the input its interaction mode allows, and takes keyboard focus
// only while that mode is keyboard, giving it back to the window that had it. Frames are in global
// points (y up). A panel is created passive and ordered out. Main thread only.
class OverlayPanel {
public:
    // What input the panel takes.
    enum class InteractionMode {
        // Every pointer event (clicks, moves, scrolls and drags of files) goes through to what lies below.
        passive,
        // The panel takes pointer events but not the keyboard.
        pointer,
        // The panel takes pointer events and may take keyboard focus.
        keyboard,
    };

    virtual ~OverlayPanel() = default;

    // Moves and resizes the panel. It stands on the smallest rectangle of whole points holding `frame`.
    virtual void setFrame(const Rect& frame) = 0;
    // Where the panel stands now.
    virtual Rect frame() const = 0;

    // Shows the panel above other windows without activating the program; does nothing to a shown one
    // but put it back in its stacking place.
    virtual void orderFront() = 0;
    // Hides the panel, giving keyboard focus back first when it has it.
    virtual void orderOut() = 0;
    virtual bool isOrderedIn() const = 0;

    virtual void setInteractionMode(InteractionMode mode) = 0;
    virtual InteractionMode interactionMode() const = 0;
    // Where a passive panel still takes the pointer, in global points (an empty rectangle: nowhere): the
    // island itself, so that a press on it reaches it even when the pointer came there without any
    // motion (put there by another program, or by a touch) and the panel had no time to take it.
    virtual void setPassiveInputArea(const Rect& area) = 0;

    // The island as drawn, in the panel's own coordinates (points from its top-left corner). Only what
    // lies within the outline shows and takes the pointer; outside it, what lies below the panel shows.
    virtual void setOutline(const QPainterPath& outline) = 0;
    bool canBecomeKey() const { return interactionMode() == InteractionMode::keyboard; }

    // Whether the panel stays above a full-screen window of another program (true) or beneath it.
    virtual void applyFullscreenBehavior(bool showInFullscreen) = 0;
    virtual bool showsInFullscreen() const = 0;

    // Asks that the panel be left out of screen captures and recordings. Whether it is, where the window
    // system cannot do it, is answered by isExcludedFromScreenCapture, never assumed.
    virtual void setExcludedFromScreenCapture(bool excluded) = 0;
    virtual bool isExcludedFromScreenCapture() const = 0;

    // Takes the keyboard, so that keys reach the panel until resignKey, and the window that had it gets it
    // back then. False, and nothing changes, unless the panel is ordered in and in keyboard mode.
    virtual bool makeKey() = 0;
    // Gives keyboard focus back to the window that had it before makeKey (to the pointer's window when
    // that one has gone). Does nothing when the panel does not have the focus.
    virtual void resignKey() = 0;
    virtual bool isKey() const = 0;

    // The widget that fills the panel and follows its size; the panel owns it. Null releases the
    // current one (and every view in it).
    virtual void setContentView(std::unique_ptr<QWidget> view) = 0;
    virtual QWidget* contentView() const = 0;

protected:
    OverlayPanel() = default;
    OverlayPanel(const OverlayPanel&) = default;
    OverlayPanel& operator=(const OverlayPanel&) = default;
};

}  // namespace nimbrel
