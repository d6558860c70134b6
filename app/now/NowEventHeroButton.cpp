/*
 * Lays out a card of status line, title and caption whose height follows from its width.
 * titleLines() and captionLines() do the wrapping both for heightForWidth() and for paintLabel(),
 * so the lines counted are the lines painted. The order and spacing are written out in each of
 * those two, and a change in one has to be matched in the other, or the text no longer fits the
 * reported height.
 */
#include "app/now/NowEventHeroButton.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/design/WrappedText.h"

namespace nimbrel {
namespace {

constexpr int heroTextLines = 2;
// The narrowest the card is squeezed to, and the widest it asks for, in points.
constexpr double narrowestHero = 120;
constexpr double widestIdealHero = 360;

}  // namespace

NowEventHeroButton::NowEventHeroButton(const AppearanceModel& appearance, FrameClock& clock, NowEventHero hero,
                                       QWidget* parent)
    : NowOverviewLinkButton(appearance, clock, parent), hero_(std::move(hero)) {
    const QString title = QString::fromStdString(hero_.event.title);
    // Wrapped at the ideal width instead of the present one, so that the spoken title stays the
    // same when the card is resized.
    setAccessibleName(WrappedText::lines(title, titleFont(), widestIdealHero, heroTextLines).join(u' '));
    setAccessibleDescription(hero_.caption + QStringLiteral(", ") + NimbrelLocalization::text("Open Calendar"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QFont NowEventHeroButton::statusFont() const {
    return scaledFont(appearance(), 10.5, QFont::DemiBold);
}

QFont NowEventHeroButton::titleFont() const {
    return scaledFont(appearance(), 18, QFont::DemiBold);
}

QFont NowEventHeroButton::captionFont() const {
    return scaledFont(appearance(), 11.5, QFont::Normal);
}

double NowEventHeroButton::statusHeight() const {
    // The taller of symbol and text, since painting centres both within this height.
    return std::max(SymbolImage::side(metrics().heroStatusSymbolSize), QFontMetricsF(statusFont()).height());
}

double NowEventHeroButton::chevronSide() const {
    return SymbolImage::side(metrics().heroChevronSize);
}

QStringList NowEventHeroButton::titleLines(double width) const {
    // The chevron's room is taken from both title lines, though it stands beside the first only.
    // At a width of 200, with a gap of 6 and a chevron of 10, the title wraps at 184. The lower
    // bound keeps the room positive when the card is narrower than gap and chevron.
    const double room = std::max(1.0, width - metrics().heroTitleSpacing - chevronSide());
    return WrappedText::lines(QString::fromStdString(hero_.event.title), titleFont(), room, heroTextLines);
}

QStringList NowEventHeroButton::captionLines(double width) const {
    // The caption gets the full width, as no chevron stands beside it.
    return WrappedText::lines(hero_.caption, captionFont(), width, heroTextLines);
}

int NowEventHeroButton::heightForWidth(int width) const {
    const double spacing = metrics().heroLineSpacing;
    const double title = static_cast<double>(titleLines(width).size()) * QFontMetricsF(titleFont()).height();
    const double caption = static_cast<double>(captionLines(width).size()) * QFontMetricsF(captionFont()).height();
    // A status line of 14, two spacings of 4, two title lines of 22 and one caption line of 14
    // give 80. Rounded up, so that the last line keeps its full height.
    return static_cast<int>(std::ceil(statusHeight() + spacing + title + spacing + caption));
}

QSize NowEventHeroButton::sizeHint() const {
    // The limit is a whole number, so the cast loses nothing; the height is the one that belongs
    // to that width.
    return {static_cast<int>(widestIdealHero), heightForWidth(static_cast<int>(widestIdealHero))};
}

QSize NowEventHeroButton::minimumSizeHint() const {
    return {static_cast<int>(narrowestHero), heightForWidth(static_cast<int>(narrowestHero))};
}

void NowEventHeroButton::paintLabel(QPainter& painter) const {
    const NowOverviewMetrics lengths = metrics();
    const QColor accent = toQColor(appearance().accentColor().value());
    const double status = statusHeight();
    const double symbol = SymbolImage::side(lengths.heroStatusSymbolSize);
    SymbolImage::paint(painter, QRectF(0, (status - symbol) / 2, symbol, symbol), hero_.symbol, accent);
    painter.setFont(statusFont());
    painter.setPen(accent);
    const double statusX = symbol + lengths.heroStatusSpacing;
    // Shortened at the end instead of wrapped, so the status line never needs more than
    // statusHeight().
    painter.drawText(QRectF(statusX, 0, width() - statusX, status), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(statusFont()).elidedText(hero_.statusTitle, Qt::ElideRight, width() - statusX));

    double y = status + lengths.heroLineSpacing;
    const QFontMetricsF title(titleFont());
    const QStringList titles = titleLines(width());
    const double chevron = chevronSide();
    // The chevron's bottom edge lies on the first title line's baseline: with y at 18, an ascent
    // of 17 and a chevron of 10 it spans 25 to 35. It is placed before the loop, while y is still
    // the top of that line.
    SymbolImage::paint(painter, QRectF(width() - chevron, y + title.ascent() - chevron, chevron, chevron),
                       QStringLiteral("chevron.right"), toQColor(DesignTokens::textTertiary));
    painter.setFont(titleFont());
    painter.setPen(toQColor(DesignTokens::textPrimary));
    for (const QString& line : titles) {
        painter.drawText(QPointF(0, y + title.ascent()), line);
        y += title.height();
    }
    y += lengths.heroLineSpacing;
    const QFontMetricsF caption(captionFont());
    painter.setFont(captionFont());
    painter.setPen(toQColor(DesignTokens::textSecondary));
    for (const QString& line : captionLines(width())) {
        painter.drawText(QPointF(0, y + caption.ascent()), line);
        y += caption.height();
    }
}

}  // namespace nimbrel
