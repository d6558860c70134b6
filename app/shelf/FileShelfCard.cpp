/*
 * Draws one shelf item as a card and turns pointer, keyboard and accessibility input into calls on
 * the hub. Selection and drag-out state belong to the hub; the card itself holds its item, a hover
 * flag and three animated values with targets of 0 or 1. Input changes the hub, the hub's
 * observers run followState(), this sets new animation targets, and the animations' steps ask for
 * repaints in which look() blends the three values. The pointer layer reaches the card through the
 * callbacks of interactionConfiguration().
 */
#include "app/shelf/FileShelfCard.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include "app/design/AccessibleActions.h"
#include "app/design/AppearanceModel.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/MotionTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/shelf/FileShelfHub.h"
#include "app/shelf/ShelfCardMenu.h"
#include "app/shelf/ShelfCardPresentation.h"
#include "app/shelf/ShelfDragImage.h"
#include "app/shelf/ShelfDragSource.h"

namespace nimbrel {
namespace {

// The radius is held to half the shorter side: a radius of 14 on a 20 by 60 rectangle becomes 10.
QPainterPath roundedCard(const QRectF& rect, double radius) {
    QPainterPath path;
    const double fitted = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    ContinuousRoundedRect::add(path, rect, fitted, fitted);
    return path;
}

// The remove glyph: a fixed 11-point symbol padded 3 points inside the top-right corner.
constexpr double removeGlyphSize = 11;
constexpr double removeGlyphPadding = 3;

}  // namespace

// The starting values of selection_ and dragged_ come from isSelected() and isDragged(), which
// read hub_ and item_, so those two members must stay declared before the animated values. A card
// made for an item already selected starts at 1 and doesn't fade in.
FileShelfCard::FileShelfCard(const AppearanceModel& appearance, FrameClock& frames, FileShelfHub& hub,
                             ShelfDragSource& dragSource, FileShelfItem item, QWidget* parent)
    : QWidget(parent),
      appearance_(appearance),
      hub_(hub),
      dragSource_(dragSource),
      item_(std::move(item)),
      hover_(frames, 0),
      selection_(frames, isSelected() ? 1 : 0),
      dragged_(frames, isDragged() ? 1 : 0),
      mouseView_(new ShelfCardMouseView(this)) {
    AccessibleActions::set(*this, QAccessible::ListItem, accessibleActions(),
                           [this] { return isSelected() ? NimbrelLocalization::text("Selected") : QString(); });
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    mouseView_->setConfiguration(interactionConfiguration());
    setAccessibleName(name());
    setAccessibleDescription(
        NimbrelLocalization::text("Press Return or double-click to open; drag or Share to send it to another app."));
    const auto redraw = [this] { update(); };
    for (AnimatedValue* value : {&hover_, &selection_, &dragged_}) {
        // The new value is ignored because look() reads all three values at paint time.
        value->setChangeHandler([redraw](double) { redraw(); });
    }
    observations_.push_back(hub_.selectedIDs().addObserver([this](const auto&) { followState(); }));
    observations_.push_back(hub_.isDraggingOut().addObserver([this](const auto&) { followState(); }));
    // A thumbnail can arrive after the card was first painted with an icon; a new revision
    // repaints the card so that paintPreview() asks again.
    observations_.push_back(hub_.thumbnails().revision().addObserver([redraw](const auto&) { redraw(); }));
    observations_.push_back(appearance_.accentColor().addObserver([redraw](const auto&) { redraw(); }));
    // Unlike the accent colour, the scale also changes sizeHint(), so the layout has to be told as
    // well.
    observations_.push_back(appearance_.sizeScale().addObserver([this](const auto&) {
        updateGeometry();
        update();
    }));
}

// The tooltip is worked out once from the item's path, so the pointer layer needs a new
// configuration here. The callbacks read item_ when they run and would follow by themselves. The
// new item may also differ in selection, hence followState().
void FileShelfCard::setItem(FileShelfItem item) {
    if (item == item_) return;
    item_ = std::move(item);
    setAccessibleName(name());
    mouseView_->setConfiguration(interactionConfiguration());
    followState();
    update();
}

bool FileShelfCard::isSelected() const {
    return hub_.selectedIDs().value().contains(item_.id);
}

bool FileShelfCard::isDragged() const {
    return hub_.isDraggingOut().value() && isSelected();
}

QString FileShelfCard::name() const {
    return ShelfCardPresentation::name(QString::fromStdString(item_.url.string()));
}

QString FileShelfCard::caption() const {
    return ShelfCardPresentation::caption(QString::fromStdString(item_.url.string()), item_.isDirectory, item_.byteSize,
                                          QLocale());
}

QSize FileShelfCard::sizeHint() const {
    const ShelfCardMetrics metrics = ShelfCardMetrics::at(appearance_.sizeScale().value());
    return QSizeF(metrics.width, metrics.height).toSize();
}

std::vector<FileShelfItem> FileShelfCard::targets() const {
    return hub_.actionTargets(item_);
}

ShelfCardMouseView::Configuration FileShelfCard::interactionConfiguration() {
    ShelfCardMouseView::Configuration configuration;
    configuration.toolTipText =
        ShelfCardPresentation::toolTip(QString::fromStdString(item_.url.string()), QDir::homePath());
    configuration.removeRect = [](QSizeF size) { return std::optional(ShelfCardPresentation::removeRect(size)); };
    configuration.onRemoveClick = [this] { hub_.remove(FileShelfHub::IDs{item_.id}); };
    configuration.onHoverChange = [this](bool hovering) { setHovering(hovering); };
    // A plain press on a selected card leaves the selection alone, so that a drag can take all of
    // it. With A, B and C selected, pressing B and dragging carries all three, while releasing
    // without a drag reduces the selection to B in onPlainClickUp. When both modifiers are held,
    // Ctrl's toggle wins.
    configuration.onMouseDown = [this](bool command, bool shift) {
        setFocus(Qt::MouseFocusReason);
        if (command) {
            hub_.toggleSelection(item_);
        } else if (shift) {
            hub_.extendSelection(item_);
        } else if (!isSelected()) {
            hub_.selectOnly(item_);
        }
    };
    configuration.onPlainClickUp = [this] {
        if (isSelected() && hub_.selectedIDs().value().size() > 1) hub_.selectOnly(item_);
    };
    configuration.onDoubleClick = [this] { hub_.open(targets()); };
    configuration.beginDrag = [this](const QMouseEvent&, QWidget& view) { beginDrag(targets(), view); };
    // The targets are taken before the selection changes. Opening the menu on an unselected card
    // then selects that card, so the highlight shows what the commands will act on; a card within
    // a selection keeps the selection.
    configuration.contextMenu = [this]() -> std::unique_ptr<QMenu> {
        std::vector<FileShelfItem> menuTargets = targets();
        if (!isSelected() && menuTargets.size() == 1) hub_.selectOnly(item_);
        return ShelfCardMenu::menu(std::move(menuTargets), hub_);
    };
    return configuration;
}

// Nothing to drag, or a drag-out already under way in the hub, ends it here, so one drag can't
// start inside another.
void FileShelfCard::beginDrag(std::vector<FileShelfItem> dragged, QWidget& view) {
    if (dragged.empty() || hub_.isDraggingOut().value()) return;
    const double side = ShelfCardMetrics::at(appearance_.sizeScale().value()).previewSide;
    // The image has to be made first, since the next call moves the items away. The view's pixel
    // ratio is passed along for its screen.
    QPixmap image = shelfDragImage(hub_.thumbnails(), dragged, side, view.devicePixelRatioF());
    dragSource_.drag(view, std::move(dragged), image);
}

// The flag changes at once and hover_ follows gradually: showsRemoveGlyph() answers from the flag,
// while look() draws from the animated value.
void FileShelfCard::setHovering(bool hovering) {
    if (hovering_ == hovering) return;
    hovering_ = hovering;
    animate(hover_, hovering, MotionTokens::controlHover);
    update();
}

// Every card hears of each selection or drag-out change in the hub. animate() skips a value whose
// target stays the same, so only cards whose own state changed start moving.
void FileShelfCard::followState() {
    animate(selection_, isSelected(), MotionTokens::controlHover);
    animate(dragged_, isDragged(), MotionTokens::controlHover);
    update();
}

void FileShelfCard::animate(AnimatedValue& value, bool on, const MotionAnimation& token) {
    const double target = on ? 1 : 0;
    // Compares with the target, not the present value: a value halfway to 1 is left to finish when
    // told "on" again, and is redirected to 0 when told "off".
    if (value.target() == target) return;
    value.animateTo(target, MotionTokens::forBehavior(token, appearance_.motionBehavior()));
}

std::vector<AccessibleAction> FileShelfCard::accessibleActions() {
    // Each acts on this item alone, whatever else is selected.
    std::vector<AccessibleAction> actions;
    // The command is captured by value because the action outlives the loop that makes it. item_
    // is read when the action runs, so actions registered in the constructor still act on the
    // right item after setItem().
    const auto runOnItem = [this](ShelfCardCommand command) {
        return [this, command] { ShelfCardMenu::run(command, {item_}, hub_); };
    };
    for (const ShelfCardMenuEntry& entry : ShelfCardMenu::entries(1)) {
        // An entry without a command has nothing to run and would be an empty action for assistive
        // tools.
        if (!entry.command) continue;
        // Select is not among the menu's commands, so it is added by hand, placed just before
        // Remove.
        if (*entry.command == ShelfCardCommand::remove) {
            actions.push_back({NimbrelLocalization::text("Select"), [this] { hub_.selectOnly(item_); }});
        }
        actions.push_back({entry.title, runOnItem(*entry.command)});
    }
    return actions;
}

ShelfCardLook FileShelfCard::look() const {
    return ShelfCardLook::at(hover_.value(), selection_.value(), dragged_.value(), appearance_.accentColor().value());
}

// The pointer layer covers the whole card; any part it left out would miss its gestures.
void FileShelfCard::resizeEvent(QResizeEvent*) {
    mouseView_->setGeometry(rect());
}

void FileShelfCard::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        hub_.open(targets());
        event->accept();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
        // The ids are collected first and removed in one call, so the targets aren't worked out
        // again while the selection shrinks.
        FileShelfHub::IDs ids;
        for (const FileShelfItem& target : targets())
            ids.insert(target.id);
        hub_.remove(ids);
        event->accept();
        return;
    }
    default:
        // Other keys go to the base class, which leaves them unaccepted so that they can reach the
        // parent.
        QWidget::keyPressEvent(event);
    }
}

void FileShelfCard::paintEvent(QPaintEvent*) {
    const ShelfCardMetrics metrics = ShelfCardMetrics::at(appearance_.sizeScale().value());
    const ShelfCardLook now = look();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Applies to everything painted below, so the fill, the preview and the texts fade together.
    painter.setOpacity(now.opacity);
    const QRectF card = QRectF(rect());
    if (now.fill.alpha > 0) painter.fillPath(roundedCard(card, metrics.cornerRadius), toQColor(now.fill));
    if (now.border.alpha > 0) {
        constexpr double border = 1.5;
        // A stroke lies half on each side of its path. Moving the path in by 0.75 keeps the 1.5
        // wide border inside the widget, where it would otherwise be cut, and the radius shrinks
        // by as much so that the corners stay parallel to the fill.
        painter.strokePath(roundedCard(card.adjusted(border / 2, border / 2, -border / 2, -border / 2),
                                       metrics.cornerRadius - border / 2),
                           QPen(toQColor(now.border), border));
    }
    const QFont nameFont = scaledFont(appearance_, 10.5, QFont::Medium);
    const QFont captionFont = scaledFont(appearance_, 9, QFont::Normal);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF captionMetrics(captionFont);
    const double contentHeight = metrics.previewSide + metrics.spacing + nameMetrics.height() + metrics.spacing +
                                 captionMetrics.height();
    const QRectF inner = card.adjusted(metrics.horizontalPadding, metrics.verticalPadding, -metrics.horizontalPadding,
                                       -metrics.verticalPadding);
    // Centres preview, name and caption as one block: content of 80 in an inner height of 90
    // starts 5 below the inner top. Content that is too tall starts at the inner top and runs over
    // at the bottom, which keeps the preview in view.
    double y = inner.top() + std::max(0.0, (inner.height() - contentHeight) / 2);
    paintPreview(painter,
                 QRectF(card.center().x() - metrics.previewSide / 2, y, metrics.previewSide, metrics.previewSide));
    y += metrics.previewSide + metrics.spacing;
    painter.setFont(nameFont);
    painter.setPen(toQColor(DesignTokens::textPrimary));
    // Cutting in the middle keeps both the start of a long name and its ending, such as a file
    // extension.
    painter.drawText(QRectF(inner.left(), y, inner.width(), nameMetrics.height()), Qt::AlignCenter,
                     nameMetrics.elidedText(name(), Qt::ElideMiddle, inner.width()));
    y += nameMetrics.height() + metrics.spacing;
    painter.setFont(captionFont);
    painter.setPen(toQColor(DesignTokens::textTertiary));
    painter.drawText(QRectF(inner.left(), y, inner.width(), captionMetrics.height()), Qt::AlignCenter,
                     captionMetrics.elidedText(caption(), Qt::ElideRight, inner.width()));
    if (now.removeGlyphOpacity > 0) {
        // setOpacity replaces the earlier value and doesn't multiply it, so the card's own opacity
        // is included again: 0.5 for the card and 0.5 for the glyph give 0.25.
        painter.setOpacity(now.opacity * now.removeGlyphOpacity);
        const double glyph = SymbolImage::side(removeGlyphSize);
        SymbolImage::paint(
            painter, QRectF(card.right() - removeGlyphPadding - glyph, card.top() + removeGlyphPadding, glyph, glyph),
            QStringLiteral("xmark.circle.fill"), toQColor(DesignTokens::textTertiary));
    }
}

// Expects the caller's painter to be set up with the card's opacity. Without a thumbnail, or with
// a null image, the item's icon is drawn with neither clip nor outline.
void FileShelfCard::paintPreview(QPainter& painter, const QRectF& frame) {
    const std::optional<QImage> thumbnail = hub_.thumbnails().thumbnail(item_, frame.size());
    if (!thumbnail || thumbnail->isNull()) {
        hub_.thumbnails().icon(item_).paint(&painter, frame.toAlignedRect(), Qt::AlignCenter);
        return;
    }
    const double radius = ShelfCardMetrics::at(appearance_.sizeScale().value()).previewCornerRadius;
    const QPainterPath clip = roundedCard(frame, radius);
    // The clip must end with the preview, or the name, the caption and the remove glyph painted
    // afterwards would be cut away.
    painter.save();
    painter.setClipPath(clip);
    // Filled: the picture covers the square, what overflows is cut.
    const QSizeF filled = QSizeF(thumbnail->size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
    // A 200 by 100 thumbnail in a 40 by 40 frame is scaled to 80 by 40 and centred, so 20 is cut
    // from the left and from the right.
    painter.drawImage(QRectF(frame.center() - QPointF(filled.width(), filled.height()) / 2, filled), *thumbnail);
    painter.restore();
    // Drawn after the restore so that the clip's edge doesn't trim it. The inset of half the pen's
    // width keeps the line within the frame.
    painter.strokePath(roundedCard(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5),
                       QPen(toQColor(DesignTokens::artworkStroke), 1));
}

}  // namespace nimbrel
