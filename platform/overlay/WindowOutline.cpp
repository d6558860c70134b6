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

    // A shown clear window that the outline grows is cut as it next paints, so that the cut reaches the
    // X server in one go with the frame that paints what it adds: a compositing manager draws a frame whenever
    // it hears of a cut, showing there whatever the window's image holds until the window paints. Cut first
    // and painted after, the frame came 5–12 ms later, as Qt makes a round trip to the server before it
    // paints a window, which sends the cut ahead. Any other outline is cut at once.
    void setOutline(const QPainterPath& outline) {
        outline_ = outline;
        const QRegion added = devicePixels(outline_, window_.devicePixelRatioF()) - pixels_;
        if (!added.isEmpty() && window_.isVisible() && window_.testAttribute(Qt::WA_TranslucentBackground)) {
            cutAtPaint_ = true;
            window_.update(pointsOf(added));
            return;
        }
        window_.update(pointsOf(cut()));
    }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::WinIdChange:
            giveBackdropBackground();
            return false;
        case QEvent::Show:
            // Mapped next: a cut still waiting for a paint of the window hidden since is made first.
            if (cutAtPaint_) cut();
            return false;
        case QEvent::ScreenChangeInternal:
            if (window_.devicePixelRatioF() != ratio_) window_.update(pointsOf(cut()));
            return false;
        case QEvent::Paint:
            break;
        default:
            return false;
        }
        // What the cut adds lies within what this paint covers, but for what a new ratio adds.
        if (window_.devicePixelRatioF() != ratio_) {
            window_.update(pointsOf(cut()));
        } else if (cutAtPaint_) {
            cut();
        }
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
    // A clear window's native window, as it is made, gets the backdrop as its background, which the X server
    // paints into what comes to show of the window (all it shows as it is mapped, what a cut adds) before the
    // window paints there: a compositing manager draws the window from an image the server keeps of it whole,
    // which holds elsewhere an opaque copy of what the screen showed beneath the window as it was mapped (the
    // window it replaces; xcompmgr, just started, shows its grey background where it has not drawn the
    // windows yet) and what the window showed there before. The backdrop, not a clear background: for a
    // window whose client hears of its exposures, as Qt does, the server paints the background over the whole
    // bounding rectangle of what a cut adds, within the shape, when that takes more than 25 rectangles (a
    // ring round a rounded outline), so a clear one cleared the island behind its content at each such cut.
    void giveBackdropBackground() {
        const auto x11 = X11PanelBackend::forWindow(static_cast<X11PanelBackend::WindowID>(window_.internalWinId()));
        if (x11 && window_.testAttribute(Qt::WA_TranslucentBackground)) x11->useBackground(backdrop_);
    }

    // Cuts the window to the outline at its ratio now, and returns the device pixels the cut adds. A clear
    // window is cleared where the cut takes away, just before the cut: a compositing manager draws it from
    // an image that the X server keeps of it whole, and may go on showing what the cut takes away as the
    // image holds it (xcompmgr does until that part of the screen is drawn again).
    QRegion cut() {
        cutAtPaint_ = false;
        ratio_ = window_.devicePixelRatioF();
        const QRegion pixels = devicePixels(outline_, ratio_);
        const QRegion added = pixels - pixels_;
        const QRegion removed = pixels_ - pixels;
        pixels_ = pixels;
        if (const auto x11 = X11PanelBackend::forWindow(static_cast<X11PanelBackend::WindowID>(window_.winId()))) {
            if (!removed.isEmpty() && window_.testAttribute(Qt::WA_TranslucentBackground)) x11->clear(removed);
            x11->setVisibleRegion(pixels_);
        }
        if (onCut_) onCut_(pixels_);
        return added;
    }

    // The window's points that cover `devicePixels` at its ratio now, to be painted again: what a cut adds
    // was painted without the backdrop while it lay outside.
    QRect pointsOf(const QRegion& devicePixels) const {
        const double ratio = window_.devicePixelRatioF();
        return QTransform::fromScale(1 / ratio, 1 / ratio).mapRect(QRectF(devicePixels.boundingRect())).toAlignedRect();
    }

    QWidget& window_;
    QColor backdrop_;
    CutHandler onCut_;
    QPainterPath outline_;
    double ratio_ = 1;
    QRegion pixels_;
    // Whether the window is to be cut to the outline as it next paints.
    bool cutAtPaint_ = false;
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
