// The Today page's views keep their drawings from frame to frame: after each change the page draws exactly
// as a page built anew in that state.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>

#include "app/today/AgendaEventChip.h"
#include "app/today/TaskRow.h"
#include "app/today/TasksListView.h"
#include "tests/app/today/TodayPageFixture.h"
#include "tests/support/CalendarTestDates.h"

namespace nimbrel {
namespace {

using testing_support::localDate;

// The view as its window draws it, at the window's pixel ratio: the test's drawings and the window's
// share the views' kept pictures.
QImage drawn(QWidget& view) {
    const double pixelRatio = view.devicePixelRatioF();
    QImage image((QSizeF(view.size()) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void settleFrames(FrameClock& frames) {
    while (frames.hasMovingValues())
        frames.advance(1.0 / 60);
}

class TodayPageDrawingTest : public testing_support::TodayPageFixture {
protected:
    void addMeetings() {
        addEvents({meeting("standup", "Standup", localDate(*berlin, 2024, 6, 12, 9, 30)),
                   meeting("review", "Design review with the whole team", localDate(*berlin, 2024, 6, 12, 11)),
                   meeting("lunch", "Lunch", localDate(*berlin, 2024, 6, 12, 12, 30))});
    }
    void addTodos() {
        toDos.setEnabled(true);
        toDos.setSourceState(ToDoHub::SourceState::active);
        toDos.setTasks({{.id = "t1", .title = "Call the garage", .due = wallClock.now() - Duration::seconds(3600)},
                        {.id = "t2", .title = "Write the notes"},
                        {.id = "t3", .title = "Read the report", .tag = "work"}});
        settleAll();
    }
    // The page at its size, away from the pointer, once every movement has ended.
    QImage drawnPage() {
        page().setGeometry(100, 100, 560, page().sizeHint().height());
        settleAll();
        settleFrames(frames);
        return drawn(page());
    }
    QImage drawnAnew() {
        agenda.reset();
        return drawnPage();
    }

    static CalendarStoreEvent meeting(std::string id, std::string title, Date start) {
        return {.eventIdentifier = std::move(id),
                .title = std::move(title),
                .startDate = start,
                .endDate = Date{start.secondsSinceReferenceDate + 1800},
                .calendarID = "work"};
    }
};

TEST_F(TodayPageDrawingTest, AfterEachChangeThePageDrawsAsAPageBuiltInThatState) {
    addMeetings();
    addTodos();
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Change> changes{
        {"the tick moves the times on",
         [&] {
             setWallClock(localDate(*berlin, 2024, 6, 12, 9, 5));
             tick();
         }},
        {"a to-do starts completing", [&] { toDos.markCompleting("t2"); }},
        {"its completion fails", [&] { toDos.recordCompletionResult("t2", false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const QImage before = drawnPage();
        change.apply();
        settleAll();
        const QImage after = drawnPage();
        EXPECT_NE(after, before) << "the change shows";
        EXPECT_EQ(after, drawnAnew());
    }
}

TEST_F(TodayPageDrawingTest, TheDateTileFollowsTheDay) {
    // No events on either day: the page keeps its views and hands the tile the new date.
    const QImage before = drawnPage();
    setWallClock(localDate(*berlin, 2024, 6, 13, 9));
    tick();
    const QImage after = drawnPage();
    EXPECT_NE(after, before);
    EXPECT_EQ(after, drawnAnew());
}

// The page keeps its chips and rows through a new size scale (its spacings and capsules wait for the next
// build): each draws as one built at the new scale.
TEST_F(TodayPageDrawingTest, KeptChipsAndRowsFollowTheSizeScale) {
    addMeetings();
    addTodos();
    for (const double scale : {1.3, 0.9}) {
        SCOPED_TRACE(scale);
        drawnPage();
        AgendaEventChip& chip = *page().eventChips().front();
        // A row without a deadline or a tag.
        TaskRow& row = *page().tasksList()->rows().at(1);
        const QImage chipBefore = drawn(chip);
        const QImage rowBefore = drawn(row);
        setSizeScale(scale);
        drawnPage();
        EXPECT_NE(drawn(chip), chipBefore);
        EXPECT_NE(drawn(row), rowBefore);

        AgendaEventChip freshChip(appearance, frames, chip.look());
        freshChip.resize(chip.size());
        EXPECT_EQ(drawn(chip), drawn(freshChip));
        TaskRow freshRow(appearance, frames, row.look(), [] {});
        freshRow.resize(row.size());
        // The title, right of the complete button (which keeps its place until the row is resized).
        const QRect title(QPoint(static_cast<int>(50 * row.devicePixelRatioF()), 0), drawn(row).size());
        EXPECT_EQ(drawn(row).copy(title), drawn(freshRow).copy(title));
    }
}

// A chip's fill fades under the pointer at full motion: every frame of the fade is drawn, and the faded
// chip draws as one first drawn under the pointer.
TEST_F(TodayPageDrawingTest, AChipDrawsEveryFrameOfItsHoverFade) {
    addMeetings();
    drawnPage();
    AgendaEventChip& chip = *page().eventChips().front();
    const QImage resting = drawn(chip);
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(&chip, &enter);
    ASSERT_TRUE(frames.hasMovingValues());
    frames.advance(0.05);
    ASSERT_TRUE(frames.hasMovingValues());
    const QImage fading = drawn(chip);
    settleFrames(frames);
    const QImage hovered = drawn(chip);
    EXPECT_NE(fading, resting);
    EXPECT_NE(fading, hovered);
    EXPECT_NE(hovered, resting);

    AgendaEventChip fresh(appearance, frames, chip.look());
    fresh.resize(chip.size());
    QApplication::sendEvent(&fresh, &enter);
    settleFrames(frames);
    EXPECT_EQ(drawn(fresh), hovered);
}

}  // namespace
}  // namespace nimbrel
