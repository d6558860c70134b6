// The calendar's date tile: what it writes for a date and how assistive technologies read it.
#include <gtest/gtest.h>

#include <QAccessible>

#include "app/calendar/CalendarGlanceView.h"
#include "tests/app/expanded/ExpandedViewFixture.h"

namespace nimbrel {
namespace {

// 10 June 2026, 22:30 UTC: already Thursday the 11th in Berlin.
const Date lateWednesday{802'823'400};

TEST(CalendarTilePresentationTest, WritesTheLocalWeekdayDayAndFullDate) {
    const QTimeZone berlin("Europe/Berlin");
    const CalendarTileContent english = CalendarTilePresentation::content(lateWednesday, QLocale("en_US"), berlin);
    EXPECT_EQ(english.weekday.toStdString(), "Thu");
    EXPECT_EQ(english.dayOfMonth.toStdString(), "11");
    EXPECT_EQ(english.accessibleValue.toStdString(), "Thursday, June 11, 2026");
    const CalendarTileContent utc =
        CalendarTilePresentation::content(lateWednesday, QLocale("en_US"), QTimeZone::utc());
    EXPECT_EQ(utc.dayOfMonth.toStdString(), "10");
    EXPECT_EQ(CalendarTilePresentation::content(Date{1e14}), CalendarTileContent{});
}

class CalendarGlanceViewTest : public ExpandedViewFixture {};

TEST_F(CalendarGlanceViewTest, ReadsAsOneCalendarElementValuedWithTheDate) {
    CalendarGlanceView tile(appearance, lateWednesday);
    tile.show();
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&tile);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name).toStdString(), "Calendar");
    EXPECT_EQ(element->text(QAccessible::Value), CalendarTilePresentation::content(lateWednesday).accessibleValue);
    EXPECT_FALSE(element->text(QAccessible::Value).isEmpty());
    EXPECT_EQ(element->childCount(), 0);

    const QSize base = tile.sizeHint();
    setSizeScale(1.6);
    EXPECT_GT(tile.sizeHint().height(), base.height());
    const QString before = element->text(QAccessible::Value);
    const Date nextDay{lateWednesday.secondsSinceReferenceDate + 86'400};
    tile.setDate(nextDay);
    EXPECT_EQ(element->text(QAccessible::Value), CalendarTilePresentation::content(nextDay).accessibleValue);
    EXPECT_NE(element->text(QAccessible::Value), before);
}

}  // namespace
}  // namespace nimbrel
