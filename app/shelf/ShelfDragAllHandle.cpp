/*
 * Paints a round handle that stands for the whole shelf and leaves its pointer input to a mouse
 * layer laid over it. A click or Return asks the hub to select everything; a drag takes the hub's
 * current items, builds their stacked picture and passes both to the handle's own drag source. The
 * hub's drag flag is used twice: it brightens the circle and blocks a second drag.
 */
#include "app/shelf/ShelfDragAllHandle.h"

#include <QKeyEvent>
#include <QPainter>

#include "app/design/AccessibleActions.h"
#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/SymbolImage.h"
#include "app/shelf/FileShelfHub.h"
#include "app/shelf/ShelfCardMouseView.h"
#include "app/shelf/ShelfDragImage.h"
#include "app/shelf/ShelfDragSource.h"

namespace nimbrel {
namespace {

// The pictures of a drag of every file: 48 points square (not scaled).
constexpr double dragAllPictureSide = 48;

}  // namespace

ShelfDragAllHandle::ShelfDragAllHandle(const AppearanceModel& appearance, FileShelfHub& hub, QWidget* parent)
    : QWidget(parent),
      appearance_(appearance),
      hub_(hub),
      dragSource_(std::make_unique<ShelfDragSource>(hub)),
      mouseView_(new ShelfCardMouseView(this)) {
    using NimbrelLocalization::text;
    AccessibleActions::set(*this, QAccessible::Button, {{text("Select all"), [this] { hub_.selectAll(); }}});
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text("Drag all items"));
    setAccessibleDescription(text("Drag to another app to hand off every file at once."));
    // Callbacks left unset keep their defaults, so the handle has no remove rectangle and no menu,
    // and a press alone does nothing.
    ShelfCardMouseView::Configuration configuration;
    configuration.toolTipText = text("Drag all items");
    configuration.onPlainClickUp = [this] { hub_.selectAll(); };
    configuration.beginDrag = [this](const QMouseEvent&, QWidget& view) { dragAll(view); };
    mouseView_->setConfiguration(std::move(configuration));
    const auto redraw = [this](const auto&) { update(); };
    observations_.push_back(hub_.isDraggingOut().addObserver(redraw));
    observations_.push_back(appearance_.sizeScale().addObserver([this](const auto&) {
        // The size hint depends on the scale, so the layout must ask for it again; a repaint alone
        // would keep the old size.
        updateGeometry();
        update();
    }));
}

ShelfDragAllHandle::~ShelfDragAllHandle() = default;

QSize ShelfDragAllHandle::sizeHint() const {
    const double side = 28 * contentScale(appearance_.sizeScale().value());
    return QSizeF(side, side).toSize();
}

void ShelfDragAllHandle::dragAll(QWidget& view) {
    // Copied, so the drag works on one fixed list even if the hub's items change while it runs.
    const std::vector<FileShelfItem> items = hub_.items().value();
    if (items.empty() || hub_.isDraggingOut().value()) return;
    dragSource_->drag(view, items,
                      shelfDragImage(hub_.thumbnails(), items, dragAllPictureSide, view.devicePixelRatioF()));
}

void ShelfDragAllHandle::resizeEvent(QResizeEvent*) {
    // No layout manages the mouse layer, so it is stretched by hand to cover the handle.
    mouseView_->setGeometry(rect());
}

void ShelfDragAllHandle::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        hub_.selectAll();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ShelfDragAllHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(RGBAColor::white(1, hub_.isDraggingOut().value() ? 0.16 : 0.08)));
    const QRectF bounds(rect());
    // The shorter side sets the circle: a 40 by 28 handle gets a centred circle 28 across, not an
    // ellipse.
    const double diameter = std::min(bounds.width(), bounds.height());
    painter.drawEllipse(QRectF(bounds.center() - QPointF(diameter, diameter) / 2, QSizeF(diameter, diameter)));
    const double symbol = SymbolImage::side(11);
    SymbolImage::paint(painter, QRectF(bounds.center() - QPointF(symbol, symbol) / 2, QSizeF(symbol, symbol)),
                       QStringLiteral("rectangle.stack"), toQColor(DesignTokens::textSecondary));
}

}  // namespace nimbrel
