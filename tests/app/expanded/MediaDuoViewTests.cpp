// The duo card on the offscreen platform: its calendar column follows the hub, the preferences and the
// 30 s refresh, and its rows act through the dispatcher.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "app/calendar/CalendarDate.h"
#include "app/calendar/CalendarGlanceView.h"
#include "app/calendar/CalendarHub.h"
#include "app/design/DesignTokens.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/expanded/MediaDuoEmptyStateView.h"
#include "app/expanded/MediaDuoEventRowView.h"
#include "app/expanded/MediaDuoView.h"
#include "app/expanded/MediaView.h"
#include "app/expanded/NowPageView.h"
#include "app/shell/ActionDispatcher.h"
#include "app/sources/MediaHub.h"
#include "core/settings/SettingsSchema.h"
#include "tests/app/expanded/ExpandedEnvironmentFixture.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

using Request = testing_support::RecordingWorkspaceClient::Request;

// The position is in the target's own coordinates. sendEvent delivers each event before it
// returns, so the effects of a click can be checked on the next line without running an event
// loop. The release lists no held buttons because the left one is up by then.
void click(QWidget* target, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Wires a real view to hubs, preferences and clocks that the test moves by hand. Views are created
// inside the test bodies, so they are gone before the hubs and the environment they use are
// destroyed.
class MediaDuoViewTest : public ExpandedEnvironmentFixture {
protected:
    // 10 June 2026, 10:00 UTC.
    MediaDuoViewTest() { wall.set(WallInstant::fromEpoch(Duration::seconds(1'781'085'600))); }

    // An event starting `startMinutes` from the wall clock's now.
    CalendarContent event(const std::string& title, double startMinutes, double lengthMinutes = 30) {
        // The clock is read once, when the event is made. Advancing the wall clock later moves now
        // past the event and does not carry the event along.
        const double now = wall.now().secondsSinceReferenceDate();
        return {.eventIdentifier = title,
                .title = title,
                .startDate = Date{now + startMinutes * 60},
                .endDate = Date{now + (startMinutes + lengthMinutes) * 60}};
    }
    // Sized and shown before it is returned, so that the layout is in effect when a test reads
    // widths and positions. The caller owns the view.
    std::unique_ptr<MediaDuoView> makeView() {
        auto view = std::make_unique<MediaDuoView>(environment, MediaContent{.title = "Song", .artist = "Band"});
        view->resize(560, view->sizeHint().height());
        view->show();
        return view;
    }
    // Reads the row widgets that exist at this moment, in order, so it also shows whether the view
    // has caught up with a change.
    std::vector<std::string> rowTitles(const MediaDuoView& view) {
        std::vector<std::string> titles;
        for (const MediaDuoEventRowView* row : view.eventRows())
            titles.push_back(row->row().title.toStdString());
        return titles;
    }

    HUDPreferencesModel preferences;
    MediaHub media{time};
    CalendarHub calendar;
    // Declared after the preferences and both hubs because it takes their addresses. Members are
    // destroyed in reverse order, so it also goes before the objects it points to.
    ExpandedHUDEnvironment environment{*store, appearance, dispatcher,   navigation, clock,    continuous,
                                       wall,   main,       &preferences, &media,     &calendar};
};

TEST_F(MediaDuoViewTest, ShowsTheMediaCardBesideTodaysDateAndTheHubsEvents) {
    // Five events for three rows, which leaves two for the overflow line.
    calendar.setUpcoming({event("A", 10), event("B", 20), event("C", 30), event("D", 40), event("E", 50)});
    const auto view = makeView();
    EXPECT_EQ(view->accessibleName().toStdString(), "Now Playing and Calendar");
    ASSERT_NE(view->mediaCard(), nullptr);
    EXPECT_EQ(view->mediaCard()->layout(), MediaCardLayout::duo);
    EXPECT_EQ(view->mediaCard()->width(), 168);
    ASSERT_NE(view->dateTile(), nullptr);
    EXPECT_GT(view->dateTile()->x(), view->mediaCard()->width());
    EXPECT_FALSE(view->dateTile()->content().accessibleValue.isEmpty());
    EXPECT_EQ(rowTitles(*view), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_NE(view->overflowLine(), nullptr);
    EXPECT_EQ(view->overflowLine()->text().toStdString(), "+2 more");
    EXPECT_EQ(view->emptyState(), nullptr);

    // The view follows the hub within this call: no clock is advanced and no queue is run before
    // the checks. With nothing left over the overflow line is gone altogether, not just empty.
    calendar.setUpcoming({event("A", 10), event("B", 20), event("C", 30)});
    EXPECT_EQ(rowTitles(*view), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(view->overflowLine(), nullptr);

    calendar.setUpcoming({});
    EXPECT_TRUE(view->eventRows().empty());
    ASSERT_NE(view->emptyState(), nullptr);
    EXPECT_EQ(view->emptyState()->accessibleName().toStdString(), "No events today, Your day is clear");

    setSizeScale(1.6);
    // 168 × 1.6 is 268.8, which becomes 269 whole pixels. The column without events must still
    // have its empty state after the change of scale.
    EXPECT_EQ(view->mediaCard()->width(), 269);
    ASSERT_NE(view->emptyState(), nullptr);
}

// Two clocks take part: the wall clock decides whether an event has ended, and the continuous
// clock decides when the view looks again. Moving them separately shows that the end of an event
// does not by itself change the rows.
TEST_F(MediaDuoViewTest, AnEndedEventLeavesAtTheNextRefresh) {
    // Started 20 minutes ago and lasts 20.25, so it ends 15 seconds from now. The 20-second step
    // below puts its end five seconds in the past.
    calendar.setUpcoming({event("ending", -20, 20.25), event("later", 60)});
    const auto view = makeView();
    EXPECT_EQ(rowTitles(*view), (std::vector<std::string>{"ending", "later"}));

    // Ended, but the view has not looked again yet.
    wall.advance(Duration::seconds(20));
    // One second short of the 30-second period, so running the queue must not bring a refresh.
    continuous.advance(Duration::seconds(29));
    main.runUntilIdle();
    EXPECT_EQ(rowTitles(*view), (std::vector<std::string>{"ending", "later"}));

    // Completes the period at 29 + 1 seconds, and the due refresh runs with the queue.
    continuous.advance(Duration::seconds(1));
    main.runUntilIdle();
    EXPECT_EQ(rowTitles(*view), (std::vector<std::string>{"later"}));

    // A refresh that changes nothing keeps the rows it has.
    const MediaDuoEventRowView* kept = view->eventRows()[0];
    // The wall clock stands still here, so the refresh finds the same events. The pointer
    // comparison shows that the row widget itself is kept, not replaced by one that looks the
    // same.
    continuous.advance(MediaDuoView::refreshPeriod);
    main.runUntilIdle();
    EXPECT_EQ(view->eventRows()[0], kept);
}

TEST_F(MediaDuoViewTest, RowsJoinTheirMeetingOrOpenTheCalendar) {
    // The recording desktop needs an application for this type before opening the calendar can
    // succeed. The end of this test removes it again to make the opening fail.
    workspace.defaultApplications.insert("text/calendar");
    CalendarContent meeting = event("Design review", 5);
    meeting.joinURLString = "https://meet.example.com/abc";
    calendar.setUpcoming({meeting, event("Lunch", 60)});
    const auto view = makeView();
    // Stops here on a wrong count, since the clicks below index both rows.
    ASSERT_EQ(view->eventRows().size(), 2u);
    // The whole line is the button, past the end of its title too.
    click(view->eventRows()[0], QPointF(view->eventRows()[0]->width() - 2, 2));
    click(view->eventRows()[1], QPointF(1, 1));
    // The requests are in the order of the clicks: the meeting with a link goes to its address,
    // and the event without one opens the calendar application.
    EXPECT_EQ(workspace.requests, (std::vector<Request>{{Request::Kind::openURL, "https://meet.example.com/abc"},
                                                        {Request::Kind::openDefaultApplication, "text/calendar"}}));
    EXPECT_EQ(view->eventRows()[0]->accessibleDescription().toStdString(), "Join");
    EXPECT_EQ(view->eventRows()[1]->accessibleDescription().toStdString(), "Open Calendar");
    EXPECT_EQ(view->noteLine(), nullptr);

    // Where the desktop has no calendar application, the line under the rows says so until one opens.
    workspace.defaultApplications.clear();
    // The event has no link, so this click asks for the calendar application and fails. The note
    // is the only sign of it, and the list above must not be disturbed.
    click(view->eventRows()[1], QPointF(1, 1));
    ASSERT_NE(view->noteLine(), nullptr);
    EXPECT_EQ(view->noteLine()->text().toStdString(), "No calendar application");
    ASSERT_EQ(view->eventRows().size(), 2u) << "the rows stay";
    workspace.defaultApplications.insert("text/calendar");
    // The second click opens the calendar, and that success takes the note away.
    click(view->eventRows()[1], QPointF(1, 1));
    EXPECT_EQ(view->noteLine(), nullptr);

    // It names a calendar shown offline as the hub does.
    calendar.setOfflineCalendars("Work");
    ASSERT_NE(view->noteLine(), nullptr);
    EXPECT_EQ(view->noteLine()->text().toStdString(), "Offline — showing Work as last synced");
}

TEST_F(MediaDuoViewTest, ALongTitleEndsWithAnEllipsisAndKeepsTheSymbolInside) {
    // Forty of the widest letters and more text behind them cannot fit beside the media card in a
    // view 560 wide, so the title has to be cut whatever the font.
    CalendarContent meeting = event(std::string(40, 'W') + " quarterly planning with everyone", 5);
    meeting.joinURLString = "https://meet.example.com/abc";
    calendar.setUpcoming({meeting});
    const auto view = makeView();
    ASSERT_EQ(view->eventRows().size(), 1u);
    const MediaDuoEventRowView* row = view->eventRows()[0];
    EXPECT_TRUE(row->shownTitle().endsWith(QChar(0x2026)));
    // The join symbol has to keep its place inside the row even though the title would fill it:
    // the title gives way, not the symbol.
    EXPECT_GT(row->symbolRect().left(), 0);
    EXPECT_LE(row->symbolRect().right(), row->width());
    EXPECT_EQ(row->height(), row->sizeHint().height());
}

TEST_F(MediaDuoViewTest, CalendarColoursFollowThePreference) {
    CalendarContent coloured = event("Standup", 5);
    coloured.calendarColorHex = "#34C759";
    calendar.setUpcoming({coloured});
    const auto view = makeView();
    EXPECT_EQ(view->eventRows()[0]->row().dotColor, RGBAColor::bytes(0x34, 0xC7, 0x59));
    SettingsSchema document;
    document.activities.calendar.useCalendarColor = false;
    // Neither the hub nor a clock changes here, so applying the preferences alone must recolour
    // the row. The row is looked up again afterwards because the view may have replaced it.
    preferences.apply(document);
    EXPECT_EQ(view->eventRows()[0]->row().dotColor, DesignTokens::tintTimer);
}

// The Now page leads with the duo card while something plays, the idle content is the duo and the
// calendar's source is usable, and switches as the source's state changes.
TEST_F(MediaDuoViewTest, TheNowPageLeadsWithTheDuoWhileTheCalendarIsUsable) {
    // Duo as the idle content is one of the conditions for the duo card. It is set before the page
    // is built and stays set, so that below only the calendar's source makes the difference.
    HUDStoreSettings storeSettings;
    storeSettings.idleContent = IdleContent::duo;
    store->applySettings(storeSettings);
    media.set(MediaContent{.state = MediaContent::PlayerState::playing, .title = "Song", .trackKey = "k"});
    // Declared before the page that reads it, so it outlives the page.
    const ObservableValue<HUDFrames> frames;
    NowPageView page(environment, ObservableReader(frames));
    // The hub has been given no source state yet, and that does not count as usable: the plain
    // media card leads although the duo is chosen and a track plays.
    EXPECT_EQ(page.shown().lead, NowPageLead::mediaCard);
    EXPECT_NE(qobject_cast<MediaView*>(page.lead()), nullptr);

    // Loading is enough. The page does not wait for events, since the duo column has a text of its
    // own for that state.
    calendar.setSourceState(CalendarHub::SourceState::loading);
    EXPECT_EQ(page.shown().lead, NowPageLead::mediaDuoCard);
    // The page's state and the widget it holds are checked separately, because either could change
    // without the other.
    EXPECT_NE(qobject_cast<MediaDuoView*>(page.lead()), nullptr);

    // Without permission there is nothing for the column to show, so the page goes back to the
    // plain card while the track plays on.
    calendar.setSourceState(CalendarHub::SourceState::needsPermission);
    EXPECT_EQ(page.shown().lead, NowPageLead::mediaCard);
}

}  // namespace
}  // namespace nimbrel
