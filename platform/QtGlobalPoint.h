#pragma once

#include <QPointF>
#include <QRect>

#include "core/display/Rect.h"

namespace nimbrel {

// Qt's global positions count from the top-left of the virtual desktop, y down; the program's count
// from the bottom-left corner of the primary screen, y up. A Qt position on the top row of the primary
// screen is therefore on that screen's top edge, which belongs to no screen.
Point globalPointFromQt(QPointF qtGlobal, const QRect& primaryScreenGeometry);
// The same against the primary screen as Qt knows it now.
Point globalPointFromQt(QPointF qtGlobal);

}  // namespace nimbrel
