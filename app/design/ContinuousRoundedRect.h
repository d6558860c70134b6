#pragma once

class QPainterPath;
class QRectF;

namespace nimbrel::ContinuousRoundedRect {

// Appends a closed rounded rectangle with continuous (superellipse-like) corners to `path`, wound
// clockwise on screen starting along the top edge. Each corner eases out of its straight edges: the
// curve starts up to 1.528 × radius from the corner, with curvature that grows from nearly nothing,
// and passes where a circular corner of that radius would at its middle. Radii must already lie in
// 0...half the shorter side; a radius of 0 gives a square corner. An empty rectangle adds nothing.
void add(QPainterPath& path, const QRectF& rect, double topRadius, double bottomRadius);

// A capsule filling `rect`: both radii half its shorter side.
QPainterPath capsule(const QRectF& rect);

// The most path elements `add` appends.
inline constexpr int maximumElementCount = 18;

}  // namespace nimbrel::ContinuousRoundedRect
