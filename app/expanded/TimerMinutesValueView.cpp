/*
 * Draws the minutes above their unit and edits them through an observable value shared with the
 * host. Input only writes that value; its observer calls refresh(), which renews the accessible
 * text, the size and the picture, so a change from elsewhere takes the same path. Measuring and
 * painting use the same fonts and spacing and have to be changed together.
 */
#include "app/expanded/TimerMinutesValueView.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/system/TimerDurationEditorPolicy.h"

namespace nimbrel {
namespace {

// Built on each call instead of being stored, so measuring and painting pick up the present scale.
QFont numberFont(const AppearanceModel& appearance) {
    return scaledFont(appearance, 20, QFont::DemiBold, FontDesign::rounded);
}

QFont unitFont(const AppearanceModel& appearance) {
    return scaledFont(appearance, 10, QFont::Medium);
}

}  // namespace

TimerMinutesValueView::TimerMinutesValueView(const AppearanceModel& appearance, ObservableValue<int>& minutes,
                                             QWidget* parent)
    : ModuleElementView(parent), appearance_(appearance), minutes_(minutes) {
    setFocusPolicy(Qt::StrongFocus);
    // With a fixed policy, layouts give the view exactly its sizeHint(), which is why each change
    // that may alter it calls updateGeometry().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
    minutesObservation_ = minutes_.addObserver([this](int) { refresh(); });
    // The accessible text does not depend on the scale, so only the size and the picture are
    // renewed.
    scaleObservation_ = appearance_.sizeScale().addObserver([this](double) {
        updateGeometry();
        update();
    });
}

void TimerMinutesValueView::refresh() {
    setAccessibleElement(NimbrelLocalization::text("Timer"),
                         TimerDurationEditorPolicy::accessibilityValue(minutes_.value()));
    updateGeometry();
    update();
}

void TimerMinutesValueView::adjust(AdjustDirection direction) {
    // Nothing is repainted here: the observer does that once the value is set. From 25, an
    // increment asks the policy for a step of 1 and stores 26.
    minutes_.set(
        TimerDurationEditorPolicy::adjusted(minutes_.value(), direction == AdjustDirection::increment ? 1 : -1));
}

void TimerMinutesValueView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        adjust(event->key() == Qt::Key_Right ? AdjustDirection::increment : AdjustDirection::decrement);
        event->accept();
        return;
    }
    ModuleElementView::keyPressEvent(event);
}

QSize TimerMinutesValueView::sizeHint() const {
    const QFontMetricsF number(numberFont(appearance_));
    const QFontMetricsF unit(unitFont(appearance_));
    // Wide enough for the widest value of the range, so the stepper keeps still as the value changes.
    const double width = std::max({number.horizontalAdvance(QString::number(minutes_.value())),
                                   number.horizontalAdvance(QStringLiteral("888")),
                                   unit.horizontalAdvance(NimbrelLocalization::text("min"))});
    const double height = number.height() +
                          TimerDurationEditorPolicy::valueSpacing.at(appearance_.sizeScale().value()) + unit.height();
    // Rounded up, since cutting off a fraction could clip the text: 37.2 becomes 38.
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void TimerMinutesValueView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont number = numberFont(appearance_);
    const QFontMetricsF numberMetrics(number);
    const double numberHeight = numberMetrics.height();
    painter.setFont(number);
    painter.setPen(toQColor(DesignTokens::textPrimary));
    painter.drawText(QRectF(0, 0, width(), numberHeight), Qt::AlignCenter | Qt::TextSingleLine,
                     QString::number(minutes_.value()));
    painter.setFont(unitFont(appearance_));
    painter.setPen(toQColor(DesignTokens::textSecondary));
    const double top = numberHeight + TimerDurationEditorPolicy::valueSpacing.at(appearance_.sizeScale().value());
    // The unit takes the height that is left and is aligned to its top, so the gap below the
    // number stays the same if the view is taller than its hint.
    painter.drawText(QRectF(0, top, width(), height() - top), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     NimbrelLocalization::text("min"));
}

}  // namespace nimbrel
