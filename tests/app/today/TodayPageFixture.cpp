/*
 * Sets up what a Today page test runs on and drives it by hand. The constructor fills the
 * simulated store, sets the clock and starts a calendar source over both; page() builds the view
 * on demand and keeps its tick handler in onTick. Tests then change the store, clock or scale and
 * settle, because queued work on the store's executor waits until it is run.
 */
#include "tests/app/today/TodayPageFixture.h"

#include <QApplication>

#include "platform/simulated/SimulatedCalendarStoreClient.h"
#include "platform/simulated/SimulatedSystemClockClient.h"
#include "tests/support/CalendarTestDates.h"
#include "tests/support/FakeSleepWakeClient.h"
#include "tests/support/QtApplication.h"

namespace nimbrel::testing_support {

namespace {

// Used for both the tests' dates and the source's calendar, so 9:00 in a test is 9:00 to the
// source.
const std::string todayZone = "Europe/Berlin";

}  // namespace

TodayPageFixture::TodayPageFixture() : berlin(zonedCalendar(todayZone)) {
    qtApplication();
    system.update([](SimulatedSystemState& state) {
        state.calendar.calendars = {
            {.id = "work", .title = "Work", .allowsContentModifications = true},
            {.id = "holidays", .title = "Holidays", .allowsContentModifications = false},
        };
        state.calendar.defaultCalendarID = "work";
    });
    // Set before the source starts, so its first look at the clock already finds 9:00 on 12 June.
    setWallClock(localDate(*berlin, 2024, 6, 12, 9));
    calendar =
        CalendarSource::create(clock, wallClock, *storeExecutor,
                               {.store = std::make_shared<SimulatedCalendarStoreClient>(system, storeExecutor, clock),
                                .wake = std::make_shared<FakeSleepWakeClient>(),
                                .clock = std::make_shared<SimulatedSystemClockClient>(system, storeExecutor),
                                .sounds = cuePlayer},
                               [] { return zonedCalendar(todayZone); });
    calendarTarget = std::make_shared<TodayCalendarTarget>(calendar);
    owners.provide<HUDStore>(store);
    owners.provide<CalendarActionTarget>(calendarTarget);
    owners.provide<ToDoActionTarget>(tasksTarget);
    calendar->start();
    settleAll();
}

TodayPageFixture::~TodayPageFixture() {
    // The page goes first, while the hub and store it refers to still exist, and so it does not
    // react to the stop.
    agenda.reset();
    calendar->stop();
    settleAll();
}

void TodayPageFixture::settleAll() {
    // Each side may post work for the other: a few rounds run every chain these tests start.
    for (int round = 0; round < 4; ++round) {
        storeExecutor->runUntilIdle();
        settle();
        // processEvents() leaves deferred deletions alone, so widgets given to deleteLater() need
        // this call to go.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

void TodayPageFixture::expandIsland() {
    apply(HUDInput::activate());
    store->toggleViaHotkey();
    settleAll();
}

void TodayPageFixture::setWallClock(Date date) {
    // Moves the wall clock alone: continuousClock stays, and a page already built is told through
    // tick().
    wallClock.set(*WallInstant::fromSecondsSinceReferenceDate(date.secondsSinceReferenceDate));
}

void TodayPageFixture::addEvents(std::vector<CalendarStoreEvent> events) {
    system.update([&](SimulatedSystemState& state) {
        for (CalendarStoreEvent& event : events)
            state.calendar.events.push_back({.event = std::move(event)});
    });
    settleAll();
}

void TodayPageFixture::setSizeScale(double scale) {
    // Starts from default settings, so only the scale can differ from them.
    AppearanceSettings settings;
    settings.sizeScale = scale;
    appearance.applySettings(settings);
}

AgendaView& TodayPageFixture::page() {
    // After agenda.reset() the next call builds a new page, whose handler replaces the old one in
    // onTick.
    if (!agenda) {
        agenda = std::make_unique<AgendaView>(
            TodayPageEnvironment{.store = *store,
                                 .appearance = appearance,
                                 .dispatcher = dispatcher,
                                 .frames = frames,
                                 .continuousClock = continuousClock,
                                 .wallClock = wallClock,
                                 .calendarHub = &calendar->hub(),
                                 .toDoHub = &toDos,
                                 .startTicks = [this](std::function<void()> handler) -> std::shared_ptr<void> {
                                     onTick = std::move(handler);
                                     // A non-null placeholder: no timer runs behind it, as ticks
                                     // come from tick().
                                     return std::make_shared<int>(0);
                                 }});
        agenda->resize(560, agenda->sizeHint().height());
        agenda->show();
        settleAll();
    }
    return *agenda;
}

void TodayPageFixture::tick() {
    // Empty until a page has asked for ticks; then this just settles.
    if (onTick) onTick();
    settleAll();
}

}  // namespace nimbrel::testing_support
