#pragma once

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
// rectangle, black where clear, with and without the compositing managers tried on Xvfb.) The outline's
// edge is therefore hard, and nothing soft (a shadow) is seen beyond it. Off X11 (Qt's offscreen
// platform) nothing lies beneath a window: it stays translucent and whole. Main thread only.
namespace WindowOutline {

// Readies `window`, a top-level whose native window does not exist yet, to be cut to an outline, with
// `backdrop` beneath its content.
void prepare(QWidget& window, const QColor& backdrop);
// Shows only `outline` (in the window's own coordinates) of `window`; an empty outline shows nothing.
void apply(QWidget& window, const QRegion& outline);
// The pixels `path` covers, as an outline.
QRegion regionOf(const QPainterPath& path);

}  // namespace WindowOutline
}  // namespace nimbrel
