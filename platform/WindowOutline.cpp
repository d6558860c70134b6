#include "platform/WindowOutline.h"

#include <QColor>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <QWidget>

#include "platform/X11PanelBackend.h"

namespace nimbrel::WindowOutline {

namespace {

constexpr const char* backdropPainterName = "nimbrel-backdrop";

// Fills what the window repaints within its outline with the backdrop before the window and its children
// paint on it. Outside the outline nothing shows, and the window's image memory there is never written,
// so never made resident. (A palette would fill the whole window, and passes to its children and its
// menus.)
class BackdropPainter final : public QObject {
public:
    BackdropPainter(QWidget& window, const QColor& backdrop) : QObject(&window), backdrop_(backdrop) {
        setObjectName(QString::fromLatin1(backdropPainterName));
    }

    static BackdropPainter* of(QWidget& window) {
        return static_cast<BackdropPainter*>(
            window.findChild<QObject*>(QString::fromLatin1(backdropPainterName), Qt::FindDirectChildrenOnly));
    }

    // What shows from now on; what it adds is painted again, having been painted without the backdrop
    // while it lay outside.
    void setOutline(QWidget& window, const QRegion& outline) {
        const QRegion added = outline - outline_;
        outline_ = outline;
        if (!added.isEmpty()) window.update(added);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QRegion backdrop = static_cast<QPaintEvent*>(event)->region() & outline_;
            if (backdrop.isEmpty()) return false;
            QPainter painter(static_cast<QWidget*>(watched));
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            for (const QRect& rect : backdrop)
                painter.fillRect(rect, backdrop_);
        }
        return false;
    }

private:
    QColor backdrop_;
    QRegion outline_;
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
    if (BackdropPainter* const painter = BackdropPainter::of(window)) painter->setOutline(window, outline);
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
