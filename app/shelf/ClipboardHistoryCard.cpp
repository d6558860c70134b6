#include "app/shelf/ClipboardHistoryCard.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include "app/design/AccessibleActions.h"
#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/MotionTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/design/WrappedText.h"
#include "app/shelf/ClipboardHistoryHub.h"
#include "app/shelf/ClipboardHistoryPresentation.h"
#include "app/shelf/ShelfViewEnvironment.h"

namespace nimbrel {
namespace {

namespace HistoryPresentation = ClipboardHistoryPresentation;

QPainterPath clipboardCardShape(const QRectF& rect, double radius) {
    QPainterPath path;
    ContinuousRoundedRect::add(path, rect, std::min(radius, rect.height() / 2), std::min(radius, rect.height() / 2));
    return path;
}

}  // namespace

ClipboardHistoryCard::ClipboardHistoryCard(const ShelfViewEnvironment& environment, ClipboardHistoryEntry entry,
                                           QWidget* parent)
    : QAbstractButton(parent),
      environment_(environment),
      entry_(std::move(entry)),
      hover_(environment.frames, 0),
      indicator_(environment.frames, HistoryPresentation::copyIndicator(false, false).symbol,
                 HistoryPresentation::copyIndicator(false, false).color),
      copiedMark_(environment.continuousClock) {
    offerActions();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QString::fromStdString(entry_.singleLinePreview));
    setAccessibleDescription(NimbrelLocalization::text("Copy to Clipboard"));
    setToolTip(NimbrelLocalization::text("Copy to Clipboard"));
    connect(this, &QAbstractButton::clicked, this, [this] { copyToClipboard(); });
    const auto redraw = [this](const auto&) { update(); };
    hover_.setChangeHandler([this](double) { update(); });
    indicator_.setChangeHandler([this] { update(); });
    observations_.push_back(copiedMark_.copied().addObserver([this](bool copied) {
        // The check mark comes with a press; it goes as hover changes do.
        showIndicator(copied ? MotionTokens::press() : MotionTokens::controlHover);
    }));
    observations_.push_back(environment_.appearance.accentColor().addObserver(redraw));
    observations_.push_back(environment_.appearance.sizeScale().addObserver([this](const auto&) {
        updateGeometry();
        update();
    }));
}

void ClipboardHistoryCard::setEntry(ClipboardHistoryEntry entry) {
    if (entry == entry_) return;
    entry_ = std::move(entry);
    setAccessibleName(QString::fromStdString(entry_.singleLinePreview));
    offerActions();
    update();
}

bool ClipboardHistoryCard::showsCopiedMark() const {
    return copiedMark_.copied().value();
}

void ClipboardHistoryCard::offerActions() {
    using NimbrelLocalization::text;
    std::vector<AccessibleAction> actions = {
        {text("Copy"), [this] { copyToClipboard(); }},
        {text("Remove"), [&hub = environment_.clipboardHub, entry = entry_] { hub.remove(entry); }}};
    if (entry_.kind == ClipboardHistoryEntry::Kind::link) {
        actions.push_back({text("Open Link"), [this] { environment_.clipboardHub.open(entry_); }});
    }
    AccessibleActions::set(*this, QAccessible::Button, std::move(actions));
}

RGBAColor ClipboardHistoryCard::fill() const {
    return RGBAColor::mix(DesignTokens::fillQuaternary, DesignTokens::fillTertiary, hover_.value());
}

void ClipboardHistoryCard::showIndicator(const MotionAnimation& token) {
    const ClipboardCopyIndicator indicator = HistoryPresentation::copyIndicator(showsCopiedMark(), hovering_);
    indicator_.show(indicator.symbol, indicator.color, token, environment_.appearance.motionBehavior());
}

void ClipboardHistoryCard::copyToClipboard() {
    if (!environment_.clipboardHub.copy(entry_)) return;
    copiedMark_.markCopied();
}

std::unique_ptr<QMenu> ClipboardHistoryCard::contextMenu() {
    auto menu = std::make_unique<QMenu>();
    connect(menu->addAction(NimbrelLocalization::text("Copy")), &QAction::triggered, this,
            [this] { copyToClipboard(); });
    if (entry_.kind == ClipboardHistoryEntry::Kind::link) {
        connect(menu->addAction(NimbrelLocalization::text("Open Link")), &QAction::triggered, this,
                [this] { environment_.clipboardHub.open(entry_); });
    }
    menu->addSeparator();
    // The hub outlives the menu; the card may not (removing its entry takes it away).
    connect(menu->addAction(NimbrelLocalization::text("Remove")), &QAction::triggered, menu.get(),
            [&hub = environment_.clipboardHub, entry = entry_] { hub.remove(entry); });
    return menu;
}

QSize ClipboardHistoryCard::sizeHint() const {
    const double s = contentScale(environment_.appearance.sizeScale().value());
    return QSizeF(156 * s, 100 * s).toSize();
}

bool ClipboardHistoryCard::hitButton(const QPoint& position) const {
    const double s = contentScale(environment_.appearance.sizeScale().value());
    return clipboardCardShape(QRectF(rect()), 12 * s).contains(position);
}

void ClipboardHistoryCard::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void ClipboardHistoryCard::leaveEvent(QEvent* event) {
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void ClipboardHistoryCard::setHovering(bool hovering) {
    hovering_ = hovering;
    hover_.animateTo(hovering ? 1 : 0,
                     MotionTokens::forBehavior(MotionTokens::controlHover, environment_.appearance.motionBehavior()));
    showIndicator(MotionTokens::controlHover);
    update();
}

void ClipboardHistoryCard::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    const std::unique_ptr<QMenu> menu = contextMenu();
    menu->exec(event->globalPos());
}

void ClipboardHistoryCard::paintEvent(QPaintEvent*) {
    const AppearanceModel& appearance = environment_.appearance;
    const double s = contentScale(appearance.sizeScale().value());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(rect());
    painter.fillPath(clipboardCardShape(card, 12 * s), toQColor(fill()));
    const QRectF inner = card.adjusted(9 * s, 9 * s, -9 * s, -9 * s);
    // The header: kind symbol, kind label, and the copy indicator at the trailing end.
    const QFont labelFont = scaledFont(appearance, 9.5, QFont::DemiBold);
    const double headerHeight = std::max(QFontMetricsF(labelFont).height(), SymbolImage::side(10.5 * s));
    const double kindSide = SymbolImage::side(10.5 * s);
    SymbolImage::paint(painter, QRectF(inner.left(), inner.top() + (headerHeight - kindSide) / 2, kindSide, kindSide),
                       HistoryPresentation::kindSymbol(entry_.kind),
                       toQColor(HistoryPresentation::symbolTint(entry_.kind, appearance.accentColor().value())));
    const double indicatorSide = SymbolImage::side(9.5 * s);
    const QRectF indicatorFrame(inner.right() - indicatorSide, inner.top() + (headerHeight - indicatorSide) / 2,
                                indicatorSide, indicatorSide);
    indicator_.paint(painter, indicatorFrame);
    const double labelLeft = inner.left() + kindSide + 6;
    painter.setFont(labelFont);
    painter.setPen(toQColor(DesignTokens::textSecondary));
    const double labelWidth = std::max(0.0, indicatorFrame.left() - 4 - labelLeft);
    painter.drawText(
        QRectF(labelLeft, inner.top(), labelWidth, headerHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(labelFont).elidedText(HistoryPresentation::kindLabel(entry_.kind), Qt::ElideRight, labelWidth));
    // The preview on at most two lines below the header.
    const QFont previewFont = scaledFont(appearance, 11, QFont::Medium);
    const QFontMetricsF previewMetrics(previewFont);
    painter.setFont(previewFont);
    painter.setPen(toQColor(DesignTokens::textPrimary));
    double y = inner.top() + headerHeight + 6 * s;
    for (const QString& line :
         WrappedText::lines(QString::fromStdString(entry_.singleLinePreview), previewFont, inner.width(), 2)) {
        painter.drawText(QRectF(inner.left(), y, inner.width(), previewMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += previewMetrics.height();
    }
    // The capture time at the bottom.
    const QFont timeFont = scaledFont(appearance, 9.5, QFont::Normal);
    const double timeHeight = QFontMetricsF(timeFont).height();
    painter.setFont(timeFont);
    painter.setPen(toQColor(DesignTokens::textTertiary));
    painter.drawText(QRectF(inner.left(), inner.bottom() - timeHeight, inner.width(), timeHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, HistoryPresentation::captureTime(entry_.capturedAt, QLocale()));
}

}  // namespace nimbrel
