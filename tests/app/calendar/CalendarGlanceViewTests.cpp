// The calendar glance and the calendar's module view on the offscreen platform: what they paint, how
// they are read, and where the Join button goes.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLayout>

#include "app/calendar/CalendarDate.h"
#include "app/calendar/CalendarGlanceView.h"
#include "app/calendar/CalendarWingDateMark.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/IslandPillButton.h"
#include "app/expanded/CalendarView.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "core/settings/SettingsSchema.h"
#include "core/time/ManualWallClock.h"
#include "tests/app/expanded/ExpandedViewFixture.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

// 10 June 2026, 22:30 UTC: already Thursday the 11th in Berlin.
const Date lateWednesday{802'823'400};

// Supplies what a glance or module view needs around it. The appearance, the frame clock and the
// size scale are not declared here and come from the base fixture.
class CalendarGlanceViewTest : public ExpandedViewFixture {
protected:
    // Hands out the addresses of fixture members, so a view built from it must not outlive the
    // fixture. The tests keep their views as locals for that reason.
    CalendarGlanceEnvironment glanceEnvironment() { return {appearance, &preferences, &dispatcher, &clock}; }

    // Starts ten minutes after `now` and ends an hour after it. The title carries markup and an
    // ampersand so that the tests can tell plain text from interpreted text, and the link decides
    // whether a Join button appears.
    static CalendarContent meeting(Date now, std::optional<std::string> link) {
        return {.eventIdentifier = "m",
                .title = "<b>Design review</b> & planning",
                .startDate = Date{now.secondsSinceReferenceDate + 600},
                .endDate = Date{now.secondsSinceReferenceDate + 3600},
                .joinURLString = std::move(link)};
    }

    // Declared before the dispatcher, which is constructed from it and from `owners`. Members are
    // destroyed in reverse order, so both outlast the dispatcher.
    testing_support::RecordingWorkspaceClient workspace;
    ComponentRegistry owners;
    ActionDispatcher dispatcher{workspace, owners};
    HUDPreferencesModel preferences;
    // Set to the same instant as `lateWednesday`, so a view that reads the clock agrees with the
    // dates the tests pass in. It moves when a test advances it.
    ManualWallClock wallClock{WallInstant::referenceDate() +
                              Duration::seconds(lateWednesday.secondsSinceReferenceDate)};
};

TEST_F(CalendarGlanceViewTest, TheTileReadsAsOneCalendarElementValuedWithTheDate) {
    CalendarGlanceView tile(glanceEnvironment(), CalendarGlanceVariant::tile(false, std::nullopt), lateWednesday);
    tile.show();
    // The same interface is read again after the date changes, which shows that the value is
    // worked out when asked for and not fixed at creation.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&tile);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name).toStdString(), "Calendar");
    EXPECT_EQ(element->text(QAccessible::Value), CalendarTilePresentation::content(lateWednesday).accessibleValue);
    // No children, so a screen reader meets one element and not the separate parts of the tile.
    EXPECT_EQ(element->childCount(), 0);

    const QSize base = tile.sizeHint();
    setSizeScale(1.6);
    EXPECT_GT(tile.sizeHint().height(), base.height());
    const Date nextDay{lateWednesday.secondsSinceReferenceDate + 86'400};
    tile.setDate(nextDay);
    EXPECT_EQ(element->text(QAccessible::Value), CalendarTilePresentation::content(nextDay).accessibleValue);
}

TEST_F(CalendarGlanceViewTest, TheCardsJoinButtonJoinsTheLeadingMeeting) {
    CalendarGlanceView card(glanceEnvironment(), CalendarGlanceVariant::card(lateWednesday, true), lateWednesday,
                            {meeting(lateWednesday, "https://meet.example/x")});
    // Wide enough for the title and the button side by side; the later resize to 120 takes that
    // room away.
    card.resize(360, card.sizeHint().height());
    card.show();
    ASSERT_NE(card.joinButton(), nullptr);
    EXPECT_TRUE(card.joinButton()->isPrimary());
    EXPECT_EQ(card.joinButton()->title().toStdString(), "Join");
    // The button sits towards the right edge of the 360 wide card.
    EXPECT_GE(card.joinButton()->geometry().left(), 200);
    // The click has to reach the workspace through the dispatcher before it returns, because the
    // request is counted on the next line without running an event loop.
    card.joinButton()->click();
    ASSERT_EQ(workspace.requests.size(), 1u);
    EXPECT_EQ(workspace.requests[0].target, "https://meet.example/x");
    // The title is outside text: painted as it stands, not read as markup.
    EXPECT_EQ(card.shownHeroTitle().toStdString(), "<b>Design review</b> & planning");

    // Without a link there is no button; in a narrow card the title is cut.
    card.setEvents({meeting(lateWednesday, std::nullopt)});
    EXPECT_EQ(card.joinButton(), nullptr);
    card.resize(120, card.height());
    // U+2026 is the single ellipsis character, not three full stops.
    EXPECT_TRUE(card.shownHeroTitle().endsWith(QChar(0x2026)));
}

TEST_F(CalendarGlanceViewTest, TheWingMarkKeepsItsNaturalSizeWhateverTheScale) {
    CalendarGlanceView wing(glanceEnvironment(), CalendarGlanceVariant::wing(), lateWednesday, {}, {},
                            QStringLiteral("in 5 min"));
    const QSize base = wing.sizeHint();
    EXPECT_EQ(base.height(), 24);
    setSizeScale(1.6);
    EXPECT_EQ(wing.sizeHint(), base);
    const QSizeF mark = CalendarWingDateMark::naturalSize(CalendarTilePresentation::content(lateWednesday));
    // The wing also holds the "in 5 min" text, so it has to be wider than the date mark and a gap
    // of 6 together.
    EXPECT_GT(base.width(), mark.width() + 6);
    CalendarWingDateMark alone(lateWednesday);
    alone.resize(4, 4);
    // With its minimum equal to its preferred size, a layout that respects size hints cannot
    // squeeze the mark.
    EXPECT_EQ(alone.minimumSizeHint(), alone.sizeHint());
}

TEST_F(CalendarGlanceViewTest, TheModuleRowShowsTimeTitleAndRelativeStartAsOneElement) {
    const Date now = lateWednesday;
    const CalendarContent event = meeting(now, "https://meet.example/x");
    const ModuleViewEnvironment environment{.appearance = appearance,
                                            .dispatcher = &dispatcher,
                                            .preferences = &preferences,
                                            .frames = &clock,
                                            .wallClock = &wallClock};
    CalendarView row(environment, event, ModuleVariant::row);
    row.show();
    EXPECT_EQ(row.relativeLabel()->text().toStdString(), "in 10 min");
    // A QLabel left to detect the format by itself would take the "<b>" in the title for rich
    // text.
    EXPECT_EQ(row.titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(row.isRefreshTimerActive());
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name).toStdString(), "Calendar");
    EXPECT_EQ(element->text(QAccessible::Value).toStdString(), "<b>Design review</b> & planning, in 10 min");
    // The labels exist as widgets but are not exposed as children; the value above already joins
    // their texts.
    EXPECT_EQ(element->childCount(), 0);
    EXPECT_EQ(row.layout()->spacing(), 8);
    setSizeScale(0.5);
    // The spacing does not follow the scale in proportion: half of 8 would be 4, but it stops at
    // 6.
    EXPECT_EQ(row.layout()->spacing(), 6);

    // Ten minutes bring the clock exactly to the start of the meeting, which already reads "now".
    // The refresh is called directly so that the test need not wait for the timer.
    wallClock.advance(Duration::seconds(600));
    row.refresh();
    EXPECT_EQ(row.relativeLabel()->text().toStdString(), "now");

    CalendarView full(environment, event, ModuleVariant::full);
    ASSERT_NE(full.card(), nullptr);
    EXPECT_NE(full.card()->joinButton(), nullptr);
    // Unlike the row, the full view exposes its children, since it holds a button that can be
    // pressed.
    EXPECT_GT(QAccessible::queryAccessibleInterface(&full)->childCount(), 0);
}

}  // namespace
}  // namespace nimbrel
