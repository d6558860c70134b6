#pragma once

#include <functional>

class QColor;
class QPainterPath;
class QRegion;
class QWidget;

namespace nimbrel {

// The program's frameless windows that show only what they draw inside an outline: the island's panels,
// the lock card and the welcome window. On X11 such a window keeps the screen's own opaque visual, is
// filled within its outline with one backdrop colour beneath its content, and is cut to its outline by
// the X server's bounding shape, so that outside the outline the windows beneath show, with or without a
// compositing manager, as long as the window has the screen's colormap (`X11ScreenColormaps`). (A window
// with an alpha channel is no answer: it needs a colormap of its own, and such a window showed its whole
// rectangle, black where clear, with and without the compositing managers tried on Xvfb.) The outline is
// cut along the screen's device pixels, and cut again when the window's device pixel ratio changes (it
// moved to another screen, or the screen's changed); its edge is hard, and nothing soft (a shadow) is
// seen beyond it. Off X11 (Qt's offscreen platform) nothing lies beneath a window: it stays translucent
// and whole. Main thread only.
namespace WindowOutline {

// Called with the device pixels a window shows after each cut.
using CutHandler = std::function<void(const QRegion& devicePixels)>;

// Readies `window`, a top-level whose native window does not exist yet, to be cut to an outline, with
// `backdrop` beneath its content; `onCut` (if any) hears of every cut.
void prepare(QWidget& window, const QColor& backdrop, CutHandler onCut = {});
// Shows only `outline` (in the window's own points) of `window`; an empty outline shows nothing.
void apply(QWidget& window, const QPainterPath& outline);
// The device pixels that `outline` (in points) covers at `ratio` device pixels a point.
QRegion devicePixels(const QPainterPath& outline, double ratio);

}  // namespace WindowOutline
}  // namespace nimbrel
