// The Today page over the simulated calendar store and a hand-driven HUD store: the form's text entry,
// what a save creates and the sentences of a store that refuses, the to-do list's complete button, and
// the agenda at both ends of the size scale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionComboBox>

#include "app/calendar/CurrentCalendar.h"
#include "app/design/IslandIconButton.h"
#include "app/design/IslandPillButton.h"
#include "app/design/ProgressMarkMotion.h"
#include "app/expanded/UtilityPageLayout.h"
#include "app/today/AgendaEventChip.h"
#include "app/today/AgendaOverflowChip.h"
#include "app/today/AgendaStatusRow.h"
#include "app/today/CalendarQuickAddView.h"
#include "app/today/StatusLabelView.h"
#include "app/today/TaskRow.h"
#include "app/today/TasksListView.h"
#include "core/display/HUDDesignSizes.h"
#include "tests/app/today/TodayPageFixture.h"
#include "tests/support/CalendarTestDates.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::localDate;

CalendarStoreEvent meeting(std::string id, std::string title, Date start, double length = 1800) {
    return {.eventIdentifier = std::move(id),
            .title = std::move(title),
            .startDate = start,
            .endDate = Date{start.secondsSinceReferenceDate + length},
            .calendarID = "work"};
}

class TodayPageTest : public testing_support::TodayPageFixture {
protected:
    CalendarQuickAddView& openForm() {
        page().toggleQuickAdd();
        settleAll();
        EXPECT_NE(page().quickAddForm(), nullptr);
        return *page().quickAddForm();
    }
    std::size_t storedEvents() const { return system.state().calendar.events.size(); }
};

// The form's start and end show hours and minutes, also in the C locale, whose own short date and time
// format has seconds.
TEST_F(TodayPageTest, TheFormShowsItsTimesWithoutSeconds) {
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    expandIsland();
    CalendarQuickAddView& form = openForm();
    const QList<QDateTimeEdit*> fields = form.findChildren<QDateTimeEdit*>();
    QLocale::setDefault(previous);
    ASSERT_EQ(fields.size(), 2);
    for (const QDateTimeEdit* field : fields) {
        EXPECT_TRUE(field->displayedSections() & QDateTimeEdit::MinuteSection) << field->displayFormat().toStdString();
        EXPECT_FALSE(field->displayedSections() & QDateTimeEdit::SecondSection) << field->displayFormat().toStdString();
    }
}

TEST_F(TodayPageTest, TheFormTakesTheKeysAndGivesThemBackWhenCancelled) {
    expandIsland();
    CalendarQuickAddView& form = openForm();
    EXPECT_TRUE(store->textEntryIsActive().value());
    EXPECT_TRUE(store->keyboardMode().value());
    EXPECT_TRUE(page().controlsShown());
    EXPECT_EQ(page().quickAddButton()->accessibleName(), "Cancel new event");
    // Proposed from 9:00: the quarter hour is now, for an hour.
    EXPECT_EQ(form.inputs().startDate, localDate(*berlin, 2024, 6, 12, 9));
    EXPECT_EQ(form.inputs().selectedCalendarID, "work");
    EXPECT_FALSE(form.saveButton()->isEnabled());

    // Escape while a field is edited closes the form and leaves the island open on its page.
    store->escapePressed();
    settleAll();
    EXPECT_EQ(page().quickAddForm(), nullptr);
    EXPECT_FALSE(store->textEntryIsActive().value());
    EXPECT_TRUE(mode().isOpen());

    openForm();
    page().toggleQuickAdd();  // "Cancel new event"
    settleAll();
    EXPECT_EQ(page().quickAddForm(), nullptr);
    EXPECT_FALSE(store->textEntryIsActive().value());
    EXPECT_FALSE(page().quickAdd().formIsOpen());
}

// At the island's width and the default size, the calendar's name with its account and the location's
// placeholder are shown whole, not cut.
TEST_F(TodayPageTest, TheFormShowsTheCalendarAndTheLocationWhole) {
    system.update([](SimulatedSystemState& state) {
        state.calendar.calendars = {{.id = "personal",
                                     .title = "Personal",
                                     .sourceTitle = "On This Computer",
                                     .allowsContentModifications = true}};
        state.calendar.defaultCalendarID = "personal";
    });
    settleAll();
    expandIsland();
    const auto islandWidth =
        static_cast<int>(UtilityPageLayout::contentRect(HUDDesignSizes::island(1).expandedContentSize.width, 1).width);
    page().resize(islandWidth, page().height());
    CalendarQuickAddView& form = openForm();
    page().resize(islandWidth, page().sizeHint().height());
    settleAll();
    ASSERT_EQ(form.width(), islandWidth);

    QComboBox& menu = *form.calendarMenu();
    ASSERT_EQ(menu.currentText(), "Personal — On This Computer");
    QStyleOptionComboBox option;
    option.initFrom(&menu);
    option.currentText = menu.currentText();
    option.subControls = QStyle::SC_All;
    const QRect menuText =
        menu.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &menu);
    EXPECT_LE(menu.fontMetrics().horizontalAdvance(menu.currentText()), menuText.width());

    QLineEdit& location = *form.locationField();
    // The line edit keeps a margin of 2 on each side of its text.
    EXPECT_LE(location.fontMetrics().horizontalAdvance(location.placeholderText()),
              location.contentsRect().width() - 4);
}

TEST_F(TodayPageTest, SavingShowsTheSentenceOfEachRefusalAndKeepsTheInput) {
    expandIsland();
    CalendarQuickAddView& form = openForm();
    form.titleField()->setText(QStringLiteral("Review"));
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString sentence;
    };
    const std::vector<Case> cases = {
        {"store refuses", [&] { system.update([](SimulatedSystemState& state) { state.calendar.saveFails = true; }); },
         "The event could not be saved."},
        {"calendar switched off", [&] { calendarTarget->accepts = false; },
         "The selected calendar is no longer available."},
        {"title too long", [&] { form.titleField()->setText(QString(201, QLatin1Char('x'))); },
         "The event title is too long."},
        {"location too long", [&] { form.locationField()->setText(QString(501, QLatin1Char('y'))); },
         "The location is too long."},
    };
    for (const Case& c : cases) {
        c.arrange();
        form.save();
        settleAll();
        ASSERT_EQ(page().quickAddForm(), &form) << c.name;
        EXPECT_EQ(form.errorLine()->text(), c.sentence) << c.name;
        EXPECT_TRUE(form.errorLine()->isVisible()) << c.name;
        EXPECT_EQ(storedEvents(), 0u) << c.name;
        // Undo this case's cause for the next.
        system.update([](SimulatedSystemState& state) { state.calendar.saveFails = false; });
        calendarTarget->accepts = true;
        form.titleField()->setText(QStringLiteral("Review"));
        form.locationField()->clear();
    }
    // Moving the start clears the sentence; a blank title is refused before the store is asked.
    form.startField()->setDateTime(form.startField()->dateTime().addSecs(3600));
    EXPECT_FALSE(form.saveError());
    form.titleField()->setText(QStringLiteral("   "));
    form.save();
    EXPECT_EQ(form.errorLine()->text(), "Enter an event title.");
}

TEST_F(TodayPageTest, SavingCreatesTheEventInTheStoreAndClosesTheForm) {
    expandIsland();
    CalendarQuickAddView& form = openForm();
    form.titleField()->setText(QStringLiteral("  Review  "));
    ASSERT_TRUE(form.saveButton()->isEnabled());
    // Return presses the default button, which saves once its click has shown.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form.titleField(), &press);
    EXPECT_TRUE(testing_support::processEventsUntil([&] {
        settleAll();
        return storedEvents() == 1;
    }));
    settleAll();
    ASSERT_EQ(storedEvents(), 1u);
    const CalendarStoreEvent saved = system.state().calendar.events.front().event;
    EXPECT_EQ(saved.title, "Review");
    EXPECT_EQ(saved.calendarID, "work");
    EXPECT_EQ(saved.startDate, localDate(*berlin, 2024, 6, 12, 9));
    EXPECT_FALSE(saved.location);
    EXPECT_EQ(page().quickAddForm(), nullptr);
    EXPECT_FALSE(store->textEntryIsActive().value());
    // The agenda lists it once the hub has it.
    ASSERT_EQ(page().eventChips().size(), 1u);
    EXPECT_EQ(page().eventChips().front()->look().title, "Review");
}

// A form saved with Return from its title, or cancelled with Escape, leaves the keyboard on the quick-add
// button that opened it, where the next Tab goes on from; not on nothing.
TEST_F(TodayPageTest, TheFormClosedFromTheKeyboardLeavesTheFocusOnTheQuickAddButton) {
    expandIsland();
    page().activateWindow();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return page().isActiveWindow(); }));
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "saved" : "cancelled");
        CalendarQuickAddView& form = openForm();
        ASSERT_EQ(QApplication::focusWidget(), form.titleField()) << "the title takes the keys";
        if (saved) {
            form.titleField()->setText(QStringLiteral("Review"));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(form.titleField(), &press);
        } else {
            store->escapePressed();
        }
        EXPECT_TRUE(testing_support::processEventsUntil([&] {
            settleAll();
            return page().quickAddForm() == nullptr;
        }));
        EXPECT_EQ(QApplication::focusWidget(), page().quickAddButton());
    }
}

TEST_F(TodayPageTest, CompletingATodoFromTheListGoesThroughTheDispatcher) {
    toDos.setEnabled(true);
    toDos.setSourceState(ToDoHub::SourceState::active);
    toDos.setTasks({{.id = "t1", .title = "Call", .due = wallClock.now() - Duration::seconds(3600)},
                    {.id = "t2", .title = "Write"},
                    {.id = "t3", .title = "Read"},
                    {.id = "t4", .title = "Plan"}});
    TasksListView* list = page().tasksList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows().size(), 3u);
    ASSERT_NE(list->overflowLine(), nullptr);
    EXPECT_EQ(list->overflowLine()->text(), "+1 more");
    TaskRow* first = list->rows().front();
    EXPECT_EQ(first->look().deadline->text, "Overdue");
    first->completeButton()->click();
    EXPECT_EQ(tasksTarget->calls, (std::vector<std::string>{"complete t1"}));
    toDos.markCompleting("t1");
    settleAll();
    // The same row changes its look in place.
    EXPECT_EQ(list->rows().front(), first);
    EXPECT_EQ(first->completeButton()->symbol(), "checkmark.circle.fill");
    toDos.recordCompletionResult("t1", false);
    settleAll();
    EXPECT_EQ(first->completeButton()->symbol(), "exclamationmark.circle.fill");
    EXPECT_EQ(first->accessibleDescription(), "Completion failed. Try again.");

    // With the form open two rows fit; without the to-do source the block goes.
    expandIsland();
    openForm();
    EXPECT_EQ(page().tasksList()->rows().size(), 2u);
    toDos.setEnabled(false);
    settleAll();
    EXPECT_EQ(page().tasksList(), nullptr);
}

// The list the hub holds since before midnight reads as of the page's tick: today's due date turns overdue
// in the row and the header, on the day as the program counts it (the host's zone).
TEST_F(TodayPageTest, TheToDoListsDeadlinesFollowTheTickAcrossMidnight) {
    const TaskDueJudge morning(wallClock.now(), currentCalendar().get());
    const WallInstant midnight = morning.startOfTomorrow();
    wallClock.set(midnight - Duration::seconds(30));
    toDos.setEnabled(true);
    toDos.setSourceState(ToDoHub::SourceState::active);
    toDos.setTasks({{.id = "rent", .title = "Pay rent", .due = morning.today()}});
    TasksListView* list = page().tasksList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows().size(), 1u);
    EXPECT_EQ(list->content().rows[0].deadline->text, "Today");
    EXPECT_EQ(list->content().overdueCount, 0);

    wallClock.set(midnight + Duration::seconds(30));
    tick();
    EXPECT_EQ(list->content().rows[0].deadline, (TaskDeadline{"Overdue", true}));
    EXPECT_EQ(list->content().overdueCount, 1);
}

TEST_F(TodayPageTest, AgendaKeepsLongTitlesOnOneLineAtBothEndsOfTheScale) {
    addEvents({meeting("long", std::string(10'000, 'W'), localDate(*berlin, 2024, 6, 12, 9, 30)),
               meeting("soon", "Standup", localDate(*berlin, 2024, 6, 12, 10, 0))});
    for (const double scale : {1.0, 1.6}) {
        setSizeScale(scale);
        agenda.reset();
        AgendaView& view = page();
        ASSERT_EQ(view.eventChips().size(), 2u) << scale;
        AgendaEventChip* chip = view.eventChips().front();
        EXPECT_LT(chip->shownTitle().size(), 100) << scale;
        EXPECT_TRUE(chip->shownTitle().endsWith(QChar(0x2026))) << scale;
        EXPECT_GE(chip->height(), static_cast<int>(36 * scale)) << scale;
        EXPECT_EQ(chip->look().timeLabel, "in 30 min");
    }
    // The 30-second tick moves the times on and drops what has ended, without a word from the hub.
    setWallClock(localDate(*berlin, 2024, 6, 12, 10, 0, 30));
    tick();
    ASSERT_EQ(page().eventChips().size(), 1u);
    EXPECT_EQ(page().eventChips().front()->look().title, "Standup");
}

// An event, "+N more" and "Open Calendar" alike say so in a line above the agenda when the desktop has no
// calendar application, until one opens; the agenda stays.
TEST_F(TodayPageTest, OpeningTheCalendarSaysSoWhenTheDesktopHasNoCalendarApplication) {
    std::vector<CalendarStoreEvent> events;
    for (int hour = 10; hour < 19; ++hour) {
        events.push_back(meeting("e" + std::to_string(hour), "Meeting", localDate(*berlin, 2024, 6, 12, hour)));
    }
    addEvents(std::move(events));
    const std::vector<std::pair<std::string, std::function<QAbstractButton*()>>> presses{
        {"an event", [&] { return page().eventChips().front(); }},
        {"+N more", [&] { return page().findChild<AgendaOverflowChip*>(); }},
        {"Open Calendar", [&] { return page().openCalendarButton(); }},
    };
    for (const auto& [name, button] : presses) {
        SCOPED_TRACE(name);
        ASSERT_NE(button(), nullptr);
        workspace.defaultApplications.clear();
        button()->click();
        settleAll();
        ASSERT_NE(page().noApplicationLine(), nullptr);
        EXPECT_EQ(page().noApplicationLine()->text(), "No calendar application");
        EXPECT_EQ(page().eventChips().size(), TodayAgendaPresentation::maximumEventCells);
        workspace.defaultApplications = {"text/calendar"};
        button()->click();
        settleAll();
        EXPECT_EQ(page().noApplicationLine(), nullptr);
    }
    EXPECT_EQ(workspace.requests.size(), 6u);
}

// The header's Open and the empty list's "Open Tasks App" alike say so when no application opens task
// lists, until one opens.
TEST_F(TodayPageTest, OpeningTasksSaysSoWhenNoApplicationOpensThem) {
    toDos.setEnabled(true);
    toDos.setSourceState(ToDoHub::SourceState::active);
    toDos.setTasks({{.id = "t1", .title = "Call"}});
    TasksListView* const list = page().tasksList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->openButton(), nullptr);
    EXPECT_EQ(list->noApplicationLine(), nullptr);

    tasksTarget->opens = false;
    list->openButton()->click();
    settleAll();
    ASSERT_NE(list->noApplicationLine(), nullptr);
    EXPECT_EQ(list->noApplicationLine()->text(), "No application for task lists");
    EXPECT_EQ(list->rows().size(), 1u) << "the to-dos stay";
    tasksTarget->opens = true;
    list->openButton()->click();
    settleAll();
    EXPECT_EQ(list->noApplicationLine(), nullptr);

    toDos.setSourceState(ToDoHub::SourceState::notRunning);
    toDos.setTasks({});
    settleAll();
    ASSERT_NE(list->emptyLine(), nullptr);
    ASSERT_NE(list->emptyLine()->actionButton(), nullptr);
    tasksTarget->opens = false;
    list->emptyLine()->actionButton()->click();
    settleAll();
    ASSERT_NE(list->noApplicationLine(), nullptr);
    EXPECT_EQ(tasksTarget->calls, (std::vector<std::string>{"open", "open", "open"}));
}

TEST_F(TodayPageTest, TheLoadingToDoListsMarkTurnsWhileThePageIsOnScreen) {
    toDos.setEnabled(true);
    toDos.setSourceState(ToDoHub::SourceState::loading);
    settleAll();
    ASSERT_NE(page().tasksList(), nullptr);
    ASSERT_NE(page().tasksList()->emptyLine(), nullptr);
    const ProgressMarkMotion* mark = page().tasksList()->emptyLine()->label()->markMotion();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isShown());
    page().hide();
    EXPECT_FALSE(mark->isShown());
}

TEST_F(TodayPageTest, StatusRowExplainsAnEmptyDayAndTheControlsWaitForThePointer) {
    calendar->stop();
    settleAll();
    ASSERT_NE(page().statusRow(), nullptr);
    EXPECT_EQ(page().statusRow()->label()->text(), "Off");
    ASSERT_NE(page().statusRow()->actionButton(), nullptr);
    EXPECT_EQ(page().statusRow()->actionButton()->title(), "Sources");
    // Invisible and out of reach until the pointer comes or the island takes keys.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&page(), &leave);
    EXPECT_FALSE(page().controlsShown());
    EXPECT_TRUE(page().quickAddButton()->parentWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&page(), &enter);
    EXPECT_TRUE(page().controlsShown());
    EXPECT_FALSE(page().quickAddButton()->parentWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // "New event" with the source off opens the Sources settings instead of the form.
    page().toggleQuickAdd();
    EXPECT_FALSE(page().quickAdd().formIsOpen());
}

// The row under the events names a calendar shown from the store's last copy as the hub does.
TEST_F(TodayPageTest, StatusRowFollowsTheOfflineCalendars) {
    addEvents({meeting("standup", "Standup", localDate(*berlin, 2024, 6, 12, 10))});
    EXPECT_EQ(page().statusRow(), nullptr);
    calendar->sharedHub()->setOfflineCalendars("Work");
    settleAll();
    ASSERT_NE(page().statusRow(), nullptr);
    EXPECT_EQ(page().statusRow()->label()->text(), "Offline — showing Work as last synced");
}

}  // namespace
}  // namespace nimbrel
