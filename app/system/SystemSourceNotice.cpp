/*
 * Shows a source's phase as a hand-painted row that is also a button when it has an action. Both
 * present and presentPaused settle the paused label first and then go through apply, which stores
 * phase and action and brings spinner, focus, cursor, accessible description and painting in line
 * with them. Sizing, hit testing and painting read that stored state. The spinner is a child
 * widget outside any layout, placed on resize over the spot where the symbol is otherwise painted.
 */
#include "app/system/SystemSourceNotice.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/system/SystemAudioPresentation.h"
#include "app/system/SystemPageMetrics.h"
#include "app/system/SystemProgressIndicator.h"

namespace nimbrel {

namespace {

constexpr ScaledLength noticeSpacing{9};
constexpr ScaledLength indicatorWidth{22};
constexpr double noticeTextSpacing = 1;
constexpr double noticeSpacerMinimum = 6;
constexpr double chevronPointSize = 8;

// Phases that break out of the switch share the warning tint, so a phase added without a case
// would be drawn as a warning too.
RGBAColor symbolColor(SystemSourcePhase phase) {
    switch (phase) {
    case SystemSourcePhase::disabled:
        return DesignTokens::textTertiary;
    case SystemSourcePhase::ready:
        return DesignTokens::tintCharge;
    case SystemSourcePhase::empty:
    case SystemSourcePhase::loading:
        return DesignTokens::textSecondary;
    case SystemSourcePhase::needsPermission:
    case SystemSourcePhase::unavailable:
    case SystemSourcePhase::failed:
        break;
    }
    return DesignTokens::tintWarning;
}

}  // namespace

SystemSourceNotice::SystemSourceNotice(const Environment& environment, const QString& title, const QString& symbol,
                                       std::optional<QString> emptyLabel, QWidget* parent)
    : QAbstractButton(parent),
      appearance_(environment.appearance),
      title_(title),
      symbol_(symbol),
      emptyLabel_(std::move(emptyLabel)),
      spinner_(new SystemProgressIndicator(
          environment.frames, environment.continuousClock,
          SystemProgressIndicator::smallSide * contentScale(environment.appearance.sizeScale().value()), this)) {
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The test is needed although hitButton turns the mouse away from a plain row: a click made in
    // code, through click(), does not pass hitButton.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
    // Runs the default phase through apply, so that the spinner starts hidden and the row starts
    // without focus or hand cursor.
    present(phase_, {});
}

void SystemSourceNotice::present(SystemSourcePhase phase, std::function<void()> action) {
    // Must come before apply, which reads label() for the accessible description; a paused label
    // left in place would hide the new phase's word.
    pausedLabel_.reset();
    apply(phase, std::move(action));
}

void SystemSourceNotice::presentPaused(const QString& label) {
    pausedLabel_ = label;
    // The disabled phase gives the paused row its tertiary symbol colour and hides the spinner;
    // the empty action makes it plain.
    apply(SystemSourcePhase::disabled, {});
}

void SystemSourceNotice::apply(SystemSourcePhase phase, std::function<void()> action) {
    phase_ = phase;
    // From here on the member is tested, not the parameter, which has been moved from. Phase and
    // action are both stored before label() and the repaint use them.
    action_ = std::move(action);
    spinner_->setVisible(phase == SystemSourcePhase::loading);
    setFocusPolicy(action_ ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleDescription(label());
    update();
}

QString SystemSourceNotice::label() const {
    return pausedLabel_.value_or(SystemAudioPresentation::phaseLabel(phase_, emptyLabel_));
}

double SystemSourceNotice::scale() const {
    return contentScale(appearance_.sizeScale().value());
}

QFont SystemSourceNotice::titleFont() const {
    return scaledFont(appearance_, 11.5, QFont::DemiBold);
}

QFont SystemSourceNotice::labelFont() const {
    return scaledFont(appearance_, 10.5, QFont::Medium);
}

QRectF SystemSourceNotice::indicatorRect() const {
    return {0, 0, indicatorWidth.at(scale()), static_cast<double>(height())};
}

QSize SystemSourceNotice::sizeHint() const {
    const double c = scale();
    const QFontMetricsF title(titleFont());
    const QFontMetricsF label(labelFont());
    const double textWidth = std::max(title.horizontalAdvance(title_), label.horizontalAdvance(this->label()));
    const double width = indicatorWidth.at(c) + noticeSpacing.at(c) + textWidth + noticeSpacerMinimum +
                         (action_ ? SymbolImage::side(appearance_.scaledFontSize(chevronPointSize)) : 0);
    // The taller of touch floor and text wins: at scale 1.6 the floor is 28 * 1.6 = 44.8, which
    // rounds up to a height of at least 45.
    const double height =
        std::max(SystemPageMetrics::touchFloor(c), title.height() + noticeTextSpacing + label.height());
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

QSize SystemSourceNotice::minimumSizeHint() const {
    // A minimum width of 0 lets a narrow page squeeze the row; paintEvent then elides the texts
    // instead of forcing the page wider.
    return {0, sizeHint().height()};
}

bool SystemSourceNotice::hitButton(const QPoint& position) const {
    // Without an action no point counts as a hit, so a mouse press neither pushes the row nor
    // leads to a click.
    return action_ && rect().contains(position);
}

void SystemSourceNotice::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    const QRectF indicator = indicatorRect();
    const QSize spinner = spinner_->sizeHint();
    spinner_->setGeometry(static_cast<int>(indicator.center().x() - spinner.width() / 2.0),
                          static_cast<int>(indicator.center().y() - spinner.height() / 2.0), spinner.width(),
                          spinner.height());
}

void SystemSourceNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const double c = scale();
    const QRectF indicator = indicatorRect();
    // While loading, the spinner stands in this place, so the symbol is left out rather than drawn
    // beneath it.
    if (phase_ != SystemSourcePhase::loading) {
        const double side = SymbolImage::side(appearance_.scaledFontSize(14));
        SymbolImage::paint(painter,
                           QRectF(indicator.center().x() - side / 2, indicator.center().y() - side / 2, side, side),
                           symbol_, toQColor(symbolColor(phase_)));
    }
    // The right limit of the texts, moved left past the chevron and its gap. In a row 200 wide
    // with a chevron of side 10, the chevron starts at 190 and the texts end at 184.
    double trailing = width();
    if (action_) {
        const double side = SymbolImage::side(appearance_.scaledFontSize(chevronPointSize));
        trailing -= side;
        SymbolImage::paint(painter, QRectF(trailing, (height() - side) / 2, side, side),
                           QStringLiteral("chevron.right"), toQColor(DesignTokens::textTertiary));
        trailing -= noticeSpacerMinimum;
    }
    const double x = indicator.right() + noticeSpacing.at(c);
    // Clamped because a row narrower than its indicator and chevron would otherwise give a
    // negative width.
    const double textWidth = std::max(0.0, trailing - x);
    const QFontMetricsF title(titleFont());
    const QFontMetricsF label(labelFont());
    // Centres the two lines as one block: with a height of 44, a title of 14 and a label of 13,
    // the title starts at 8 and the label at 8 + 14 + 1 = 23.
    double y = (height() - title.height() - noticeTextSpacing - label.height()) / 2;
    painter.setFont(titleFont());
    painter.setPen(toQColor(DesignTokens::textPrimary));
    painter.drawText(QRectF(x, y, textWidth, title.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     title.elidedText(title_, Qt::ElideRight, textWidth));
    y += title.height() + noticeTextSpacing;
    painter.setFont(labelFont());
    painter.setPen(toQColor(DesignTokens::textSecondary));
    painter.drawText(QRectF(x, y, textWidth, label.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     label.elidedText(this->label(), Qt::ElideRight, textWidth));
}

}  // namespace nimbrel
