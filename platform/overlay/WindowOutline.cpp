#include "platform/overlay/WindowOutline.h"

#include <utility>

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

#include "platform/overlay/X11PanelBackend.h"

namespace nimbrel::WindowOutline {

namespace {

constexpr const char* outlineKeeperName = "nimbrel-outline";

// Holds a window's outline and keeps the window cut to it: cuts it again when the window's device pixel
// ratio changes, and fills what the window repaints within the outline with the backdrop before the
// window and its children paint on it. Outside the outline nothing shows; there an opaque window's image
// memory is never written, so never made resident (Qt clears what a clear one repaints). (A palette would
// fill the whole window, and passes to its children and its menus.)
class OutlineKeeper final : public QObject {
public:
    OutlineKeeper(QWidget& window, const QColor& backdrop, CutHandler onCut)
        : QObject(&window), window_(window), backdrop_(backdrop), onCut_(std::move(onCut)) {
        setObjectName(QString::fromLatin1(outlineKeeperName));
    }

    static OutlineKeeper* of(QWidget& window) {
        return static_cast<OutlineKeeper*>(
            window.findChild<QObject*>(QString::fromLatin1(outlineKeeperName), Qt::FindDirectChildrenOnly));
    }

    void setOutline(const QPainterPath& outline) {
        outline_ = outline;
        cut();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WinIdChange) {
            giveClearBackground();
            return false;
        }
        if (event->type() != QEvent::Paint && event->type() != QEvent::ScreenChangeInternal) return false;
        if (window_.devicePixelRatioF() != ratio_) cut();
        if (event->type() != QEvent::Paint) return false;
        // The event's region is in points; the backdrop is filled in device pixels, as the shape is cut.
        const QRegion backdrop = QTransform::fromScale(ratio_, ratio_).map(static_cast<QPaintEvent*>(event)->region()) &
                                 pixels_;
        if (backdrop.isEmpty()) return false;
        QPainter painter(&window_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.scale(1 / ratio_, 1 / ratio_);
        for (const QRect& rect : backdrop)
            painter.fillRect(rect, backdrop_);
        return false;
    }

private:
    // A clear window's native window, as it is made, gets a clear background, which the X server paints into
    // what the outline adds (and all the window shows as it is mapped) before the window paints there. The
    // server fills a window's image, as it is mapped under a compositing manager, with an opaque copy of what
    // the screen shows beneath it (the window it replaces; xcompmgr, just started, shows its grey background
    // where it has not drawn the windows yet), and the compositing manager draws the window from that image:
    // what the outline adds would show that copy until then.
    void giveClearBackground() {
        const auto x11 = X11PanelBackend::forWindow(static_cast<X11PanelBackend::WindowID>(window_.internalWinId()));
        if (x11 && window_.testAttribute(Qt::WA_TranslucentBackground)) x11->useClearBackground();
    }

    // Cuts the window to the outline at its ratio now. What the cut adds is painted again, having been
    // painted without the backdrop while it lay outside. A clear window is cleared where the cut takes away,
    // just before the cut: a compositing manager draws it from an image that the X server keeps of it whole,
    // and may go on showing what the cut takes away as the image holds it (xcompmgr does until that part of
    // the screen is drawn again).
    void cut() {
        ratio_ = window_.devicePixelRatioF();
        const QRegion pixels = devicePixels(outline_, ratio_);
        const QRegion added = pixels - pixels_;
        const QRegion removed = pixels_ - pixels;
        pixels_ = pixels;
        if (const auto x11 = X11PanelBackend::forWindow(static_cast<X11PanelBackend::WindowID>(window_.winId()))) {
            if (!removed.isEmpty() && window_.testAttribute(Qt::WA_TranslucentBackground)) x11->clear(removed);
            x11->setVisibleRegion(pixels_);
        }
        if (!added.isEmpty()) {
            window_.update(
                QTransform::fromScale(1 / ratio_, 1 / ratio_).mapRect(QRectF(added.boundingRect())).toAlignedRect());
        }
        if (onCut_) onCut_(pixels_);
    }

    QWidget& window_;
    QColor backdrop_;
    CutHandler onCut_;
    QPainterPath outline_;
    double ratio_ = 1;
    QRegion pixels_;
};

}  // namespace

void prepare(QWidget& window, const QColor& backdrop, Backing backing, CutHandler onCut) {
    if (X11PanelBackend::connection() == nullptr) {
        window.setAttribute(Qt::WA_TranslucentBackground);
        return;
    }
    setBacking(window, backing);
    window.installEventFilter(new OutlineKeeper(window, backdrop, std::move(onCut)));
}

// Qt makes a native window with an alpha channel for a translucent window, and clears what it repaints of
// it before painting it. (Translucency brings Qt's system background's absence with it.)
void setBacking(QWidget& window, Backing backing) {
    window.setAttribute(Qt::WA_TranslucentBackground, backing == Backing::clear);
    window.setAttribute(Qt::WA_NoSystemBackground, backing == Backing::clear);
    window.setAttribute(Qt::WA_OpaquePaintEvent, backing == Backing::opaque);
}

void apply(QWidget& window, const QPainterPath& outline) {
    if (OutlineKeeper* const keeper = OutlineKeeper::of(window)) keeper->setOutline(outline);
}

QRegion devicePixels(const QPainterPath& outline, double ratio) {
    QRegion region;
    for (const QPolygonF& polygon : QTransform::fromScale(ratio, ratio).map(outline).toFillPolygons()) {
        region += QRegion(polygon.toPolygon(), Qt::WindingFill);
    }
    return region;
}

}  // namespace nimbrel::WindowOutline
