#include "platform/WindowOutline.h"

#include <QColor>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <QWidget>

#include "platform/X11PanelBackend.h"

namespace nimbrel::WindowOutline {

namespace {

// Fills what the window repaints with the backdrop before the window and its children paint on it. (A
// palette would do the same, but a window's palette passes to its children and its menus.)
class BackdropPainter final : public QObject {
public:
    BackdropPainter(QWidget& window, const QColor& backdrop) : QObject(&window), backdrop_(backdrop) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            QPainter painter(static_cast<QWidget*>(watched));
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), backdrop_);
        }
        return false;
    }

private:
    QColor backdrop_;
};

}  // namespace

void prepare(QWidget& window, const QColor& backdrop) {
    if (X11PanelBackend::connection() == nullptr) {
        window.setAttribute(Qt::WA_TranslucentBackground);
        return;
    }
    window.setAttribute(Qt::WA_OpaquePaintEvent);
    window.installEventFilter(new BackdropPainter(window, backdrop));
}

void apply(QWidget& window, const QRegion& outline) {
    const auto x11 = X11PanelBackend::forWindow(static_cast<X11PanelBackend::WindowID>(window.winId()));
    if (!x11) return;
    const double ratio = window.devicePixelRatioF();
    x11->setVisibleRegion(QTransform::fromScale(ratio, ratio).map(outline));
}

QRegion regionOf(const QPainterPath& path) {
    QRegion region;
    for (const QPolygonF& polygon : path.toFillPolygons()) {
        region += QRegion(polygon.toPolygon(), Qt::WindingFill);
    }
    return region;
}

}  // namespace nimbrel::WindowOutline
