// One frame of the Today page with 12 of the day's events and 8 to-dos, at device pixel ratio 2: the
// 30-second tick reads the hubs and the clock again (every chip's time label anew), and the whole page
// (the date tile with its controls, six chips, "+6 more", the next day's event, the divider and the
// to-do list with three rows and "+5 more") is drawn into an image. Its goal is under 2 ms.
// Here (8 cores shared with other builds, load average near 24), the best and worst of five runs: 6.8 to
// 8.7 ms of CPU while the tick made an ICU pattern generator for every time label and every view drew
// its text and shapes anew; 0.66 to 1.05 ms of CPU (0.93 to 1.6 ms of wall time) since the calendar keeps
// its formats and the chips, titles, capsules and date tile keep their drawings.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <QImage>

#include "app/calendar/CalendarHub.h"
#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "app/shell/HUDStore.h"
#include "app/today/AgendaView.h"
#include "app/todos/ToDoHub.h"
#include "bench/app/OffscreenBench.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/EventRouter.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"

namespace nimbrel {
namespace {

constexpr double pixelRatio = 2;
constexpr double morning = 800'000'000;  // seconds since the reference date: a morning in May 2026

void BM_TodayPageFrame(benchmark::State& state) {
    bench::application();
    ManualTimeSource time;
    ManualExecutor main;
    ManualWallClock wall(*WallInstant::fromSecondsSinceReferenceDate(morning));
    auto router = std::make_shared<EventRouter>(time, main, PresentationPolicy::defaultPolicy());
    const auto store = HUDStore::create(SerialEventRouter(router, main), time, main);
    bench::StillSystem system;
    AppearanceModel appearance{system};
    FrameClock frames;
    bench::NoWorkspace workspace;
    ComponentRegistry owners;
    ActionDispatcher dispatcher(workspace, owners);

    CalendarHub calendar;
    std::vector<CalendarContent> events;
    for (int index = 0; index < 12; ++index) {
        const double start = morning + 600 + 1200.0 * index;
        events.push_back(
            {.eventIdentifier = "event" + std::to_string(index),
             .title = "Meeting about the quarterly plan, part " + std::to_string(index),
             .startDate = Date{start},
             .endDate = Date{start + 1800},
             .joinURLString = index % 3 == 0 ? std::optional<std::string>("https://meet.example.com/x") : std::nullopt,
             .calendarColorHex = "#3A7BD5"});
    }
    calendar.setSourceState(CalendarHub::SourceState::active);
    calendar.setUpcoming(events);
    calendar.setNext(CalendarContent{.eventIdentifier = "tomorrow",
                                     .title = "Breakfast",
                                     .startDate = Date{morning + 86'400 * 2},
                                     .endDate = Date{morning + 86'400 * 2 + 3600}});
    ToDoHub toDos;
    std::vector<TaskItem> tasks;
    for (int index = 0; index < 8; ++index) {
        tasks.push_back({.id = "task" + std::to_string(index),
                         .title = "Write the note for item " + std::to_string(index),
                         .due = index % 2 == 0
                                    ? std::optional<TaskDue>(wall.now() + Duration::seconds(3600 * (index - 3)))
                                    : std::nullopt,
                         .tag = "work"});
    }
    toDos.setEnabled(true);
    toDos.setSourceState(ToDoHub::SourceState::active);
    toDos.setTasks(tasks);

    std::function<void()> tick;
    AgendaView page({.store = *store,
                     .appearance = appearance,
                     .dispatcher = dispatcher,
                     .frames = frames,
                     .continuousClock = time,
                     .wallClock = wall,
                     .calendarHub = &calendar,
                     .toDoHub = &toDos,
                     .startTicks = [&tick](std::function<void()> handler) -> std::shared_ptr<void> {
                         tick = std::move(handler);
                         return std::make_shared<int>(0);
                     }});
    page.resize(560, page.sizeHint().height());
    page.show();
    QApplication::processEvents();
    page.resize(560, page.sizeHint().height());
    QImage image(page.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    for (auto _ : state) {
        wall.set(*WallInstant::fromSecondsSinceReferenceDate(morning + 1));
        tick();
        image.fill(Qt::black);
        page.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
        wall.set(*WallInstant::fromSecondsSinceReferenceDate(morning));
    }
    state.counters["chips"] = static_cast<double>(page.eventChips().size());
}
BENCHMARK(BM_TodayPageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbrel
