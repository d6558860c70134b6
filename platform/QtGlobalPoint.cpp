#include "platform/QtGlobalPoint.h"

#include <QGuiApplication>
#include <QScreen>

namespace nimbrel {

Point globalPointFromQt(QPointF qtGlobal, const QRect& primaryScreenGeometry) {
    // The primary screen's bottom edge, y + height in Qt's terms, is y 0 in the program's.
    const double bottomEdge = primaryScreenGeometry.y() + primaryScreenGeometry.height();
    return {.x = qtGlobal.x() - primaryScreenGeometry.x(), .y = bottomEdge - qtGlobal.y()};
}

Point globalPointFromQt(QPointF qtGlobal) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return globalPointFromQt(qtGlobal, primary != nullptr ? primary->geometry() : QRect());
}

}  // namespace nimbrel
