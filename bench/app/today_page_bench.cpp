// The Today page with 12 and with 10,000 of the day's events and 8 to-dos, at device pixel ratio 2.
// BM_TodayPageFrame is one frame of the page on show: the 30-second tick reads the hubs and the clock again
// (every chip's time label anew), and the whole page (the date tile with its controls, six chips, "+N more",
// the next day's event, the divider and the to-do list with three rows and "+5 more") is drawn into an
// image. Its goal is under 2 ms. BM_TodayPageTurn is turning to the page: it is made from the hubs, laid
// out and drawn for the first time.
// Here (8 cores shared with other builds, load average near 24), the best and worst of five runs of the
// frame with 12 events: 6.8 to 8.7 ms of CPU while the tick made an ICU pattern generator for every time
// label and every view drew its text and shapes anew; 0.66 to 1.05 ms of CPU (0.93 to 1.6 ms of wall time)
// since the calendar keeps its formats and the chips, titles, capsules and date tile keep their drawings.
// With 10,000 events (load average 7 to 10, medians of five, two runs): the frame 7.3 to 8.3 ms of CPU and
// the turn 12.1 to 13.1 ms while every reading of the hub copied the day's events (the hub's list, those
// remaining, the grid's, the date tile's); 1.1 to 1.2 ms and 6.0 to 6.2 ms (with 12 events 1.1 to 1.3 ms
// and 5.4 to 5.5 ms) since the pages share the hub's list.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// The hubs and the island's state the Today page reads: `eventCount` of the day's events, every 20 minutes
// from 10 minutes after the morning (the 12th ends in the afternoon), the next day's breakfast and 8 to-dos.
struct TodayPageWorld {
    explicit TodayPageWorld(int eventCount) {
        bench::application();
        std::vector<CalendarContent> events;
        for (int index = 0; index < eventCount; ++index) {
            const double start = morning + 600 + 1200.0 * (index % 12) + index / 12;
            events.push_back({.eventIdentifier = "event" + std::to_string(index),
                              .title = "Meeting about the quarterly plan, part " + std::to_string(index),
                              .startDate = Date{start},
                              .endDate = Date{start + 1800},
                              .joinURLString = index % 3 == 0 ? std::optional<std::string>("https://meet.example.com/x")
                                                              : std::nullopt,
                              .calendarColorHex = "#3A7BD5"});
        }
        calendar.setSourceState(CalendarHub::SourceState::active);
        calendar.setUpcoming(CalendarContentList(std::move(events)));
        calendar.setNext(CalendarContent{.eventIdentifier = "tomorrow",
                                         .title = "Breakfast",
                                         .startDate = Date{morning + 86'400 * 2},
                                         .endDate = Date{morning + 86'400 * 2 + 3600}});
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
    }

    TodayPageEnvironment environment() {
        return {.store = *store,
                .appearance = appearance,
                .dispatcher = dispatcher,
                .frames = frames,
                .continuousClock = time,
                .wallClock = wall,
                .calendarHub = &calendar,
                .toDoHub = &toDos,
                .startTicks = [this](std::function<void()> handler) -> std::shared_ptr<void> {
                    tick = std::move(handler);
                    return std::make_shared<int>(0);
                }};
    }

    ManualTimeSource time;
    ManualExecutor main;
    ManualWallClock wall{*WallInstant::fromSecondsSinceReferenceDate(morning)};
    std::shared_ptr<EventRouter> router =
        std::make_shared<EventRouter>(time, main, PresentationPolicy::defaultPolicy());
    std::shared_ptr<HUDStore> store = HUDStore::create(SerialEventRouter(router, main), time, main);
    bench::StillSystem system;
    AppearanceModel appearance{system};
    FrameClock frames;
    bench::NoWorkspace workspace;
    ComponentRegistry owners;
    ActionDispatcher dispatcher{workspace, owners};
    CalendarHub calendar;
    ToDoHub toDos;
    // The page's 30-second tick.
    std::function<void()> tick;
};

// Lays the page out at the panel's width and draws it whole into `image`, sized for it.
void draw(AgendaView& page, QImage& image) {
    page.resize(560, page.sizeHint().height());
    if (image.size() != page.size() * pixelRatio) {
        image = QImage(page.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixelRatio);
    }
    image.fill(Qt::black);
    page.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(image.constBits());
}

// A tick of the shown page, and its frame.
void BM_TodayPageFrame(benchmark::State& state) {
    TodayPageWorld world(static_cast<int>(state.range(0)));
    AgendaView page(world.environment());
    page.resize(560, page.sizeHint().height());
    page.show();
    QApplication::processEvents();
    QImage image;
    draw(page, image);
    for (auto _ : state) {
        world.wall.set(*WallInstant::fromSecondsSinceReferenceDate(morning + 1));
        world.tick();
        draw(page, image);
        world.wall.set(*WallInstant::fromSecondsSinceReferenceDate(morning));
    }
    state.counters["chips"] = static_cast<double>(page.eventChips().size());
}
BENCHMARK(BM_TodayPageFrame)->Arg(12)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// Turning to the page: it is made from the hubs, laid out and drawn for the first time.
void BM_TodayPageTurn(benchmark::State& state) {
    TodayPageWorld world(static_cast<int>(state.range(0)));
    QImage image;
    for (auto _ : state) {
        AgendaView page(world.environment());
        draw(page, image);
    }
}
BENCHMARK(BM_TodayPageTurn)->Arg(12)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbrel
