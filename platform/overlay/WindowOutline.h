#pragma once

#include <functional>

class QColor;
class QPainterPath;
class QRegion;
class QWidget;

namespace nimbrel {

// The program's frameless windows that show only what they draw inside an outline: the island's panels,
// the lock card and the welcome window. On X11 such a window is filled within its outline with one
// backdrop colour beneath its content, and cut to its outline by the X server's bounding shape, so that
// outside the outline the windows beneath show, with or without a compositing manager, as long as a
// window with the screen's own visual has the screen's colormap (`X11ScreenColormaps`). The outline is cut
// along the screen's device pixels, and cut again when the window's device pixel ratio changes (it moved
// to another screen, or the screen's changed); its edge is hard. Off X11 (Qt's offscreen platform) nothing
// lies beneath a window: it stays translucent and whole. Main thread only.
namespace WindowOutline {

// Called with the device pixels a window shows after each cut.
using CutHandler = std::function<void(const QRegion& devicePixels)>;

// What a window is made of on X11; either way the shape cuts it.
enum class Backing {
    // The screen's own opaque visual. A compositing manager draws such a window within its shape, but may
    // cast the shadow of its whole rectangle (xcompmgr -c does, and picom for most types of window).
    // Without one, what a change of shape adds shows the windows beneath until the window paints it.
    opaque,
    // A visual with an alpha channel, clear outside the outline (Qt clears what it repaints of such a
    // window). Compositing managers commonly cast no shadow of it (xcompmgr -c casts none). Within the
    // outline it is opaque, so it looks the same with a compositing manager as without one, which draws it
    // from an image the X server keeps of it whole. Shown, it grows only as it paints: a cut that adds to it
    // goes to the X server with the frame that paints what it adds, so that a compositing manager never draws
    // what the cut adds before the window has painted it. Its background is the backdrop, so that what comes
    // to show of it before the window paints it (all of it as it is mapped) shows its own fill, never what
    // the image held there: from the mapping on, a copy of what the screen showed beneath the window then
    // (the window it replaces), and what the window showed there before. It is cleared where a cut takes
    // away, just before the cut, as a compositing manager may go on showing that part as the image holds
    // it. Without one the X server draws such a window from an image of its own, its alpha unseen, and a
    // screenshot tool that reads each window through its own visual instead of the screen (`xwd`) shows the
    // window's whole rectangle, black or what lay beneath the window when it was mapped.
    clear,
};

// Readies `window`, a top-level whose native window does not exist yet, to be cut to an outline, with
// `backdrop` beneath its content and the `backing` given; `onCut` (if any) hears of every cut.
void prepare(QWidget& window, const QColor& backdrop, Backing backing = Backing::opaque, CutHandler onCut = {});
// Shows only `outline` (in the window's own points) of `window`; an empty outline shows nothing. A shown
// clear window takes an outline that adds to what it shows as it next paints, any other at once.
void apply(QWidget& window, const QPainterPath& outline);
// Gives the native window that `window`, prepared, is made with next the `backing` given; cut it with
// `apply` once made.
void setBacking(QWidget& window, Backing backing);
// The device pixels that `outline` (in points) covers at `ratio` device pixels a point.
QRegion devicePixels(const QPainterPath& outline, double ratio);

}  // namespace WindowOutline
}  // namespace nimbrel
