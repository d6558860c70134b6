/*
 * Draws the single panel that takes the place of the clipboard cards: a leading mark, a title and
 * a wrapped body text, with a settings button at the right while capture is off. Its two inputs
 * are the reason set by the owner and the appearance's size scale, and a change of either runs
 * follow(), which brings the button, the accessible texts, the geometry and the picture up to
 * date. textColumn() gives the width that bodyLines() wraps to, and those lines decide both the
 * minimum height and what is painted, so measuring and drawing agree.
 */
#include "app/shelf/ClipboardHistoryNoticeView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/IslandIconButton.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/design/WrappedText.h"
#include "app/shelf/ShelfViewEnvironment.h"
#include "app/shell/ActionDispatcher.h"

namespace nimbrel {
namespace {

using NimbrelLocalization::text;

// The leading mark's width: the disabled state's symbol frame, the empty state's badge.
double leadingWidth(ClipboardHistoryNoticeView::Reason reason, double s) {
    return reason == ClipboardHistoryNoticeView::Reason::disabled ? 24 * s : 34 * s;
}

}  // namespace

ClipboardHistoryNoticeView::ClipboardHistoryNoticeView(const ShelfViewEnvironment& environment, QWidget* parent)
    : QWidget(parent),
      environment_(environment),
      settingsButton_(new IslandIconButton(environment.appearance, environment.frames, QStringLiteral("gearshape"),
                                           text("Settings"), false, this)) {
    connect(settingsButton_, &QAbstractButton::clicked, this,
            [this] { environment_.dispatcher.openSourcesSettings(); });
    // The scale changes the lengths here and with them where the body wraps, so it needs the whole
    // of follow(), not just a repaint.
    observations_.push_back(environment_.appearance.sizeScale().addObserver([this](const auto&) { follow(); }));
    // Gives the button its visibility and the widget its accessible texts for the initial reason,
    // as setReason(disabled) would return early.
    follow();
}

// The same reason again returns at once, so the owner can pass it on each of its refreshes without
// causing a new layout.
void ClipboardHistoryNoticeView::setReason(Reason reason) {
    if (reason_ == reason) return;
    reason_ = reason;
    follow();
}

QString ClipboardHistoryNoticeView::title() const {
    return text(reason_ == Reason::disabled ? "Clipboard History is off" : "Copy something new");
}

QString ClipboardHistoryNoticeView::body() const {
    return text(reason_ == Reason::disabled
                    ? "Enable it explicitly in Sources. Existing clipboard contents are never imported."
                    : "New text and links appear here. History stays only in memory.");
}

// The title, the body, the button and the line count all hang on the reason, so they are renewed
// together here. The accessible name and description are the same strings that are painted.
void ClipboardHistoryNoticeView::follow() {
    settingsButton_->setVisible(reason_ == Reason::disabled);
    setAccessibleName(title());
    setAccessibleDescription(body());
    updateGeometry();
    // Called directly because a new scale moves the button even when the widget keeps its size,
    // and Qt then sends no resize event. The handler never reads its argument, so null is fine.
    resizeEvent(nullptr);
    update();
}

// With s = 1, a width of 320 and a button 28 wide, the disabled column runs from 12 + 24 + 11 = 47
// to 320 - 12 - (28 + 11 + 6) = 263, so it is 216 wide. Without the button the empty state's
// column runs from 57 to 308. A widget too narrow for its margins gives a width of 0, not a
// negative one.
QRectF ClipboardHistoryNoticeView::textColumn() const {
    const double s = contentScale(environment_.appearance.sizeScale().value());
    const double left = 12 * s + leadingWidth(reason_, s) + 11 * s;
    double right = width() - 12 * s;
    if (reason_ == Reason::disabled) right -= settingsButton_->sizeHint().width() + 11 * s + 6;
    return {left, 12 * s, std::max(0.0, right - left), std::max(0.0, height() - 24 * s)};
}

// The result depends on the widget's current width. The disabled column gives up room to the
// button and has the longer text, so it passes 3 where the empty state passes 2.
QStringList ClipboardHistoryNoticeView::bodyLines() const {
    return WrappedText::lines(body(), scaledFont(environment_.appearance, 10.5, QFont::Normal), textColumn().width(),
                              reason_ == Reason::disabled ? 3 : 2);
}

QSize ClipboardHistoryNoticeView::sizeHint() const {
    return {320, minimumSizeHint().height()};
}

// The text block is the title, a gap of 2 and the body lines, the same sum that paintEvent
// centres. With s = 1, a title 15 high and three lines of 13 it is 56, plus 24 for the margins
// makes 80, so the floor of 104 applies. The width of 1 leaves the real width to the layout.
QSize ClipboardHistoryNoticeView::minimumSizeHint() const {
    const double s = contentScale(environment_.appearance.sizeScale().value());
    const double textHeight = QFontMetricsF(scaledFont(environment_.appearance, 12, QFont::DemiBold)).height() + 2 +
                              bodyLines().size() *
                                  QFontMetricsF(scaledFont(environment_.appearance, 10.5, QFont::Normal)).height();
    return QSizeF(1, std::max(104 * s, textHeight + 24 * s)).toSize();
}

// Puts the button against the right margin, centred in height. At s = 1 a 28 by 28 button in a 320
// by 104 panel lands at x = 280, y = 38, which leaves 17 between it and the text column's end at
// 263.
void ClipboardHistoryNoticeView::resizeEvent(QResizeEvent*) {
    const double s = contentScale(environment_.appearance.sizeScale().value());
    const QSize button = settingsButton_->sizeHint();
    settingsButton_->setGeometry(
        QRectF(width() - 12 * s - button.width(), (height() - button.height()) / 2.0, button.width(), button.height())
            .toRect());
}

void ClipboardHistoryNoticeView::paintEvent(QPaintEvent*) {
    const AppearanceModel& appearance = environment_.appearance;
    const double s = contentScale(appearance.sizeScale().value());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    // A panel lower than twice the corner radius gets half its height instead, so the top and
    // bottom corners can't overlap.
    const double radius = std::min(14 * s, height() / 2.0);
    ContinuousRoundedRect::add(panel, QRectF(rect()), radius, radius);
    painter.fillPath(panel, toQColor(DesignTokens::fillQuaternary));
    const double centreY = height() / 2.0;
    const double leading = leadingWidth(reason_, s);
    if (reason_ == Reason::disabled) {
        // The symbol is centred in its frame, whose width the text column has already allowed for,
        // so a different symbol side doesn't shift the text.
        const double side = SymbolImage::side(18 * s);
        SymbolImage::paint(painter, QRectF(12 * s + (leading - side) / 2, centreY - side / 2, side, side),
                           QStringLiteral("hand.raised.fill"), toQColor(DesignTokens::textTertiary));
    } else {
        const QRectF badge(12 * s, centreY - leading / 2, leading, leading);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(DesignTokens::fillQuaternary));
        painter.drawEllipse(badge);
        const double side = SymbolImage::side(15 * s);
        SymbolImage::paint(painter, QRectF(badge.center().x() - side / 2, badge.center().y() - side / 2, side, side),
                           QStringLiteral("doc.on.clipboard"), toQColor(DesignTokens::textSecondary));
    }
    const QRectF column = textColumn();
    const QFont titleFont = scaledFont(appearance, 12, QFont::DemiBold);
    const QFont bodyFont = scaledFont(appearance, 10.5, QFont::Normal);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double lineHeight = QFontMetricsF(bodyFont).height();
    const QStringList lines = bodyLines();
    // Centres title and body as one block. In a height of 104, a title of 15 and two lines of 13
    // make 43, so the block starts at 52 - 21.5 = 30.5.
    double y = centreY - (titleHeight + 2 + lines.size() * lineHeight) / 2;
    painter.setFont(titleFont);
    painter.setPen(toQColor(DesignTokens::textPrimary));
    // The title has one line only and is cut with an ellipsis when the column is too narrow; the
    // body has already been wrapped to the same width.
    painter.drawText(QRectF(column.left(), y, column.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(titleFont).elidedText(title(), Qt::ElideRight, column.width()));
    y += titleHeight + 2;
    painter.setFont(bodyFont);
    painter.setPen(toQColor(DesignTokens::textSecondary));
    for (const QString& line : lines) {
        painter.drawText(QRectF(column.left(), y, column.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

}  // namespace nimbrel
