// The calendar source's reload over a store that holds 1,000 occurrences in its planning window, and
// 10,000 (the most a window keeps, EarliestOccurrences). Over the simulated store, which answers new lists
// at each read, it reads them, projects each (its meeting link searched in its link, location and notes),
// orders them, and publishes the rest of today and the next event before it plans the next peek and
// reload. Over a store that answers the lists it answered before, as the desktop's store does for
// calendars that did not change (the reload at a snapshot or after an announcement), it projects none
// anew and leaves the hub's events as they are.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "app/calendar/CalendarSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "platform/simulated/SimulatedCalendarStoreClient.h"
#include "platform/simulated/SimulatedSleepWakeClient.h"
#include "platform/simulated/SimulatedSoundCueClient.h"
#include "platform/simulated/SimulatedSystemClockClient.h"
#include "tests/support/ListSharingStoreClient.h"

namespace nimbrel {
namespace {

// 2024-06-12 07:00:00 UTC, nine in the morning in Berlin.
constexpr double nineInBerlin = 739'868'400;

std::unique_ptr<icu::Calendar> berlinCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone("Europe/Berlin"), icu::Locale::getUS(), status));
    return U_FAILURE(status) ? nullptr : std::move(calendar);
}

// `count` events from an hour ago over the next two days, in two calendars, every third with a meeting
// link in its notes and every tenth all day.
void fillStore(SimulatedSystem& system, int count) {
    system.update([count](SimulatedSystemState& state) {
        state.calendar.calendars = {
            {.id = "work", .title = "Work", .color = RGBAColor{0.2, 0.4, 1, 1}, .allowsContentModifications = true},
            {.id = "home", .title = "Home", .sourceTitle = "Personal", .allowsContentModifications = true},
        };
        const double spacing = 2 * 86'400.0 / count;
        for (int i = 0; i < count; ++i) {
            const double start = nineInBerlin - 3600 + i * spacing;
            CalendarStoreEvent event{.eventIdentifier = "event-" + std::to_string(i),
                                     .title = "Meeting " + std::to_string(i),
                                     .startDate = {start},
                                     .endDate = {start + 1800},
                                     .isAllDay = i % 10 == 0,
                                     .location = "Room " + std::to_string(i % 7),
                                     .calendarID = i % 2 == 0 ? "work" : "home"};
            if (i % 3 == 0) {
                event.notes = "Agenda and notes.\nJoin: https://meet.example.com/room-" + std::to_string(i);
            }
            state.calendar.events.push_back({.event = std::move(event)});
        }
    });
}

// Reloads over the simulated store of `range(0)` occurrences, whose answers are shared from one read to the
// next when `range(1)` is 1.
void BM_CalendarReload(benchmark::State& state) {
    SimulatedSystem system;
    fillStore(system, static_cast<int>(state.range(0)));
    const auto executor = std::make_shared<ManualExecutor>();
    ManualTimeSource time;
    ManualWallClock wallClock;
    SimulatedSoundCueClient cues(system);
    wallClock.set(*WallInstant::fromSecondsSinceReferenceDate(nineInBerlin));
    std::shared_ptr<CalendarStoreClient> store = std::make_shared<SimulatedCalendarStoreClient>(system, executor, time);
    if (state.range(1) == 1) store = std::make_shared<testing_support::ListSharingStoreClient>(std::move(store));
    const auto source = CalendarSource::create(time, wallClock, *executor,
                                               {.store = store,
                                                .wake = std::make_shared<SimulatedSleepWakeClient>(system, executor),
                                                .clock = std::make_shared<SimulatedSystemClockClient>(system, executor),
                                                .sounds = std::make_shared<SystemSoundService>(cues)},
                                               berlinCalendar);
    source->start();
    executor->runUntilIdle();
    if (source->hub().upcoming().value().empty() || !source->hub().next().value()) {
        state.SkipWithError("the reload published no events");
        return;
    }
    for (auto _ : state) {
        // A store of many occurrences is read over several turns of the main loop.
        source->reload();
        executor->runUntilIdle();
        benchmark::DoNotOptimize(source->hub().upcoming().value().size());
    }
    source->stop();
}
BENCHMARK(BM_CalendarReload)
    ->ArgNames({"occurrences", "sharedLists"})
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nimbrel
