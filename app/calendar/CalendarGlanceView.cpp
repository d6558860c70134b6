#include "app/calendar/CalendarGlanceView.h"

#include <cmath>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"

namespace nimbrel {
namespace {

constexpr double weekdayTracking = 0.5;

// The tile read as one element: "Calendar", with the full date as its value.
class CalendarTileInterface final : public QAccessibleWidget {
public:
    explicit CalendarTileInterface(CalendarGlanceView* tile) : QAccessibleWidget(tile, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return static_cast<CalendarGlanceView*>(widget())->content().accessibleValue;
        return QAccessibleWidget::text(kind);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* calendarTileInterface(const QString&, QObject* object) {
    if (auto* tile = qobject_cast<CalendarGlanceView*>(object)) return new CalendarTileInterface(tile);
    return nullptr;
}

void installCalendarTileAccessibility() {
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(calendarTileInterface);
        return true;
    }();
}

}  // namespace

CalendarGlanceView::CalendarGlanceView(const AppearanceModel& appearance, Date date, QWidget* parent)
    : QWidget(parent), appearance_(appearance) {
    installCalendarTileAccessibility();
    setAccessibleName(NimbrelLocalization::text("Calendar"));
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setDate(date);
    scaleObservation_ = appearance_.sizeScale().addObserver([this](double) {
        updateGeometry();
        update();
    });
}

void CalendarGlanceView::setDate(Date date) {
    const CalendarTileContent next = CalendarTilePresentation::content(date);
    if (next == content_) return;
    const bool valueChanged = next.accessibleValue != content_.accessibleValue;
    content_ = next;
    updateGeometry();
    update();
    if (valueChanged) {
        QAccessibleValueChangeEvent event(this, content_.accessibleValue);
        QAccessible::updateAccessibility(&event);
    }
}

QFont CalendarGlanceView::weekdayFont() const {
    QFont font = scaledFont(appearance_, 10.5, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, weekdayTracking);
    return font;
}

QFont CalendarGlanceView::dayFont() const {
    return scaledFont(appearance_, 30, QFont::DemiBold, FontDesign::rounded);
}

double CalendarGlanceView::spacing() const {
    return CalendarTilePresentation::lineSpacing(appearance_.sizeScale().value());
}

QSize CalendarGlanceView::sizeHint() const {
    const QFontMetricsF weekday(weekdayFont());
    const QFontMetricsF day(dayFont());
    const double width =
        std::max(weekday.horizontalAdvance(content_.weekday), day.horizontalAdvance(content_.dayOfMonth));
    const double height = weekday.height() + spacing() + day.height();
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void CalendarGlanceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont weekday = weekdayFont();
    const double weekdayHeight = QFontMetricsF(weekday).height();
    painter.setFont(weekday);
    painter.setPen(toQColor(DesignTokens::systemRed));
    painter.drawText(QRectF(0, 0, width(), weekdayHeight), Qt::AlignLeft | Qt::AlignVCenter, content_.weekday);
    painter.setFont(dayFont());
    painter.setPen(toQColor(DesignTokens::textPrimary));
    painter.drawText(QRectF(0, weekdayHeight + spacing(), width(), height() - weekdayHeight - spacing()),
                     Qt::AlignLeft | Qt::AlignTop, content_.dayOfMonth);
}

}  // namespace nimbrel
