#pragma once

#include <memory>
#include <optional>

#include <QPainterPath>
#include <QRegion>

#include "platform/overlay/OverlayPanel.h"
#include "platform/overlay/PanelWindow.h"
#include "platform/overlay/WindowOutline.h"
#include "platform/overlay/X11PanelBackend.h"
#include "platform/workspace/X11ActiveWindowMonitor.h"
#include "platform/x11/X11CompositingManagerWatch.h"

class QWidget;

namespace nimbrel {

// The island's overlay panel on the desktop: a frameless, always-on-top tool window that bypasses the
// window manager (override-redirect on X11), so it stands exactly where it is put and never activates
// the program; shown without activation. On X11 it is a dock window cut away outside the island's outline
// (`WindowOutline`), so that nothing of it beyond the outline shows, nor casts a shadow: opaque while no
// compositing manager runs, with an alpha channel and clear outside the outline while one does, its native
// window made anew when one starts or ends. What takes the pointer is its input region, changed on the
// shown window without re-creating it: the outline, cut to the passive input area while passive. Both are
// in device pixels and follow the window's device pixel ratio. The panel takes the keyboard by taking the
// input focus, never by a grab, so that another client's grab (a screen locker's) and the window manager's
// key bindings work while it is open, and gives the focus back to the window that had it. It holds no keys
// while a full-screen window covers it, and takes none back from another program's window that took the
// focus from it (a window the person started) until the island next opens. Off X11 (Qt's offscreen
// platform) the panel is a plain translucent top-level widget whose content ignores the pointer while
// passive.
class HUDPanel final : public OverlayPanel {
public:
    explicit HUDPanel(const Rect& frame);
    ~HUDPanel() override;
    HUDPanel(const HUDPanel&) = delete;
    HUDPanel& operator=(const HUDPanel&) = delete;

    void setFrame(const Rect& frame) override;
    Rect frame() const override;
    void orderFront() override;
    void orderOut() override;
    bool isOrderedIn() const override;
    void setInteractionMode(InteractionMode mode) override;
    InteractionMode interactionMode() const override { return mode_; }
    void setPassiveInputArea(const Rect& area) override;
    void setOutline(const QPainterPath& outline) override;
    void applyFullscreenBehavior(bool showInFullscreen) override;
    bool showsInFullscreen() const override { return showInFullscreen_; }
    void setExcludedFromScreenCapture(bool excluded) override;
    bool isExcludedFromScreenCapture() const override { return false; }
    bool makeKey() override;
    void resignKey() override;
    bool isKey() const override;
    void setContentView(std::unique_ptr<QWidget> view) override;
    QWidget* contentView() const override { return content_; }

    // The top-level widget of the panel.
    QWidget& window() const { return *window_; }

private:
    // The requests of the panel's native window now; nothing off X11.
    std::optional<X11PanelBackend> x11() const;
    void applyInputRegion();
    // Opaque without a compositing manager: the X server draws a window with an alpha channel from an
    // image of its own, whose part outside what the panel painted, left from when the panel was mapped,
    // would show wherever its shape grows. Clear under one, which casts no shadow of it.
    WindowOutline::Backing backing() const;
    // Makes the native window anew with the backing that the compositing manager's start or end asks for,
    // shown, stacked and holding the keyboard as before.
    void followCompositing();
    // Sets the focus on the panel, noting the window to give it back to.
    void takeFocus(const X11PanelBackend& x11);
    // Whether a window of another program has the focus that the panel took.
    bool focusTakenByAnotherProgram(const X11PanelBackend& x11) const;
    // The full-screen window the panel stands beneath, while it does not show in full screen.
    std::optional<X11PanelBackend::WindowID> coveringFullScreenWindow(const X11PanelBackend& x11) const;

    // Above every other window, or beneath the active full-screen window when the panel does not show
    // in full screen and one covers it.
    void restack();

    X11CompositingManagerWatch compositing_;
    std::unique_ptr<PanelWindow> window_;
    QWidget* content_ = nullptr;
    InteractionMode mode_ = InteractionMode::passive;
    Rect passiveInputArea_;
    // In the window's own points; empty until the island gives one.
    QPainterPath outline_;
    // The device pixels the window shows, as last cut to the outline.
    QRegion outlinePixels_;
    bool showInFullscreen_ = true;
    // The window to give the keyboard focus back to, from when the panel takes the focus until it gives it
    // back or another program's window takes it.
    std::optional<X11PanelBackend::WindowID> returnFocusTo_;
    // Whether another program's window took the focus from the panel (or the panel gave it to the
    // full-screen window covering it) since it last took it: makeKey leaves it there until resignKey.
    bool keyboardYielded_ = false;
    // While the panel does not show in full screen: restacks it when the active window changes.
    std::unique_ptr<X11ActiveWindowMonitor> activeWindowMonitor_;
};

}  // namespace nimbrel
