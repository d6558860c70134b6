// The large-calendar benchmark: a real calendar store on a private session bus (the tests' EdsTestStore)
// holds one calendar of N events over ten hours of one day and an event that repeats every minute; the
// calendar store client and a calendar source over it read them as the program does, the source at 06:00
// of that day: the store's view hands its objects on in batches, the session hands a snapshot to the
// client at most twice a second while the calendar is read, the source reads the day again at each
// snapshot and after each announcement (the events due within their lead time are announced one after
// another), its clocks run as the program's do, and at each change
// of the hub the Now and Today pages work out what they show. It prints what the whole read cost, from the
// moment the client was made until the program settled (the calendar read whole, the day published, and
// for three seconds no snapshot, peek or change of the hub):
//   - the CPU time of this process (the store's session, its bus traffic, the main thread and the pages'
//     work) against that of the store's calendar factory and its backend processes, and their ratio; the
//     number of snapshots, peeks and readings of the hub by the pages;
//   - the growth of this process's peak resident memory over its resident memory before;
//   - the longest time the main thread was held: a probe every millisecond notes the most CPU time the
//     main thread spent between two of its runs (and the longest wall time between them, which on a loaded
//     machine holds waits for a core too).
//
// Then the store's registry and factory end and start again (--restarts times): the calendar is read anew
// while its last whole read stands in, and it prints the same for that read, with the peak and resident
// memory.
//
// Then a calendar over the window's bound, 200 series of a thousand a minute from the next day, an event of
// the day and one the next day at noon: it prints how long the day took to be named and the CPU time spent;
// the event of the day moves to the next day, leaving room for what was left out, and once the day reads
// clear the noon event moves into it: it prints how long the store took that move (it answers first the
// session's request for a span of what was left out) and how long after the move the day named the event.
//
// Last, with the large calendar gone, a calendar holding only an event that has repeated every minute
// since five years before that day is read by a new client and source, and it prints how long the day
// took to be read and the CPU time this process and the factory spent on it.
//
// usage: calendar_store_bench [--events N] [--restarts N]   (20000 events and 1 restart by default)
// The figures are measured, not judged: the exit status is non-zero only when the read did not end.
//
// Figures (RelWithDebInfo, 20,000 events and the minutely event, on a loaded 8-core machine):
//   see docs/platform.md ("The calendar store over Evolution Data Server").
// Goals: this process's CPU at most 3 x the factory's + 2 s, peak growth under 100 MB, no hold over 50 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <glib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include "app/now/NowOverviewGathering.h"
#include "app/now/NowOverviewPresentation.h"
#include "app/today/TodayAgendaPresentation.h"
#include "core/calendar/EarliestOccurrences.h"
#include "core/concurrency/Task.h"
#include "platform/eds/EdsCalendarStoreClient.h"
#include "platform/executors/QtMainExecutor.h"
#include "tests/app/platform/eds/EdsCalendarRun.h"
#include "tests/app/platform/eds/EdsTestStore.h"
#include "tests/support/CalendarTestDates.h"
#include "tests/support/JoinedEventLists.h"

namespace {

using namespace nimbrel;
using testing_support::EdsTestStore;
using testing_support::edsUtcStamp;

constexpr auto patience = std::chrono::seconds(600);

// The CPU time of a process (user and system) from /proc, in seconds; 0 once it has gone.
double processSeconds(pid_t process) {
    std::ifstream file("/proc/" + std::to_string(process) + "/stat");
    std::string text;
    std::getline(file, text);
    // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th of them.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int index = 1; index <= 13 && fields >> field; ++index) {
        if (index >= 12) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The CPU time of the calling thread, in milliseconds.
double threadCpuMs() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

double selfSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in MB.
double statusMB(std::string_view key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':') {
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
        }
    }
    return 0;
}

// The store's calendar factory and the backends it runs (each a process of its own).
double factorySeconds(EdsTestStore& store, std::vector<pid_t>& seen) {
    for (const pid_t process : store.serviceProcesses({"Calendar"})) {
        if (std::find(seen.begin(), seen.end(), process) == seen.end()) seen.push_back(process);
    }
    double total = 0;
    for (const pid_t process : seen)
        total += processSeconds(process);
    return total;
}

// The main thread's probe: every millisecond it notes the CPU time the thread spent since its last run
// (what held it) and the wall time between them.
class HoldProbe {
public:
    HoldProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = std::chrono::steady_clock::now();
            const double cpu = threadCpuMs();
            longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - last_).count());
            longestHoldMs = std::max(longestHoldMs, cpu - lastCpuMs_);
            last_ = now;
            lastCpuMs_ = cpu;
        });
        resume();
    }

    // The benchmark's own work on the main thread (its synchronous calls to the store) is not measured.
    void pause() { timer_.stop(); }
    void resume() {
        last_ = std::chrono::steady_clock::now();
        lastCpuMs_ = threadCpuMs();
        timer_.start(1);
    }

    double longestHoldMs = 0;
    double longestGapMs = 0;

private:
    QTimer timer_;
    std::chrono::steady_clock::time_point last_;
    double lastCpuMs_ = 0;
};

// Turns the main loop until `done` holds; false after the benchmark's patience. The loop sleeps until an
// event comes (a tick every 50 ms at the latest), so that waiting costs this process no CPU time:
// processEvents with a time limit never waits. `eachTurn`, when given, runs after every turn.
bool turnUntil(const std::function<bool()>& done, const std::function<void()>& eachTurn = {}) {
    const auto started = std::chrono::steady_clock::now();
    QTimer tick;
    tick.start(50);
    while (!done()) {
        if (std::chrono::steady_clock::now() - started > patience) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The store's registry, made on this thread, follows its service in GLib's main context.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (eachTurn) eachTurn();
    }
    return true;
}

// Moves a calendar source's clocks on as time passes, as the program's run: its peeks come at their
// leads, its readings at the events' ends.
class RunningClocks {
public:
    explicit RunningClocks(testing_support::EdsCalendarRun& run) : run_(run) {}
    void follow() {
        const auto now = std::chrono::steady_clock::now();
        const Duration passed =
            Duration::nanoseconds(std::chrono::duration_cast<std::chrono::nanoseconds>(now - last_).count());
        last_ = now;
        run_.wallClock.advance(passed);
        run_.time.advance(passed);
    }

private:
    testing_support::EdsCalendarRun& run_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Reads the calendar of one event that has repeated every minute for five years: what the day's read cost.
int readLongRepeatingEvent(EdsTestStore& store) {
    const std::string ticking = store.addCalendar("Ticking", "#22aaaa");
    const std::time_t day = timeOfWallInstant(testing_support::edsDayStart);
    const std::time_t since = day - 5 * 365 * 86'400;
    store.addEvent(ticking, testing_support::vevent("old-ticker", "Ticker", edsUtcStamp(since), edsUtcStamp(since + 30),
                                                    "RRULE:FREQ=MINUTELY\r\n"));
    std::vector<pid_t> factory;
    const double factoryBefore = factorySeconds(store, factory);
    const double selfBefore = selfSeconds();
    const auto started = std::chrono::steady_clock::now();
    auto client = std::make_shared<EdsCalendarStoreClient>(std::make_shared<EdsCalendarStoreConnection>(
        std::make_shared<QtMainExecutor>(), DesktopBus::settledOn(QDBusConnection::sessionBus())));
    const testing_support::EdsCalendarRun reading(client, "Ticking");
    const EdsCalendarSnapshot& held = client->connection()->calendars();
    if (!turnUntil(
            [&] { return !held.reading && reading.upcoming().size() == EarliestOccurrences::maximumPerEvent; })) {
        std::fprintf(stderr, "calendar_store_bench: the day of the event repeating every minute was not read\n");
        return 1;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double self = selfSeconds() - selfBefore;
    const double factoryUsed = factorySeconds(store, factory) - factoryBefore;
    std::printf("read the day of an event repeating every minute for five years: %zu occurrences, in %.2f s\n",
                reading.upcoming().size(), took);
    std::printf("  CPU, this process            %8.2f s\n", self);
    std::printf("  CPU, the calendar factory    %8.2f s\n", factoryUsed);
    return 0;
}

// What the program does while it reads, as far as it shows: the store's snapshots reaching the client, the
// source's peeks, and what the Now and Today pages work out of the hub at each of its changes before they
// draw. Notes when the last of them came.
class ProgramWatch {
public:
    ProgramWatch(EdsCalendarStoreClient& client, testing_support::EdsCalendarRun& run)
        : hub_(run.source->hub()),
          wallClock_(run.wallClock),
          clocks_(run),
          peeks_(spawn(countPeeks(run.source->events(), this))) {
        watching_.push_back(client.observeChanges([this] {
            ++snapshots;
            noted();
        }));
        const auto pagesRead = [this](const auto&) { readAsPages(); };
        watching_.push_back(hub_.sourceState().addObserver(pagesRead));
        watching_.push_back(hub_.upcoming().addObserver(pagesRead));
        watching_.push_back(hub_.next().addObserver(pagesRead));
        watching_.push_back(hub_.readFailure().addObserver(pagesRead));
        watching_.push_back(hub_.loadingCalendars().addObserver(pagesRead));
    }

    ProgramWatch(const ProgramWatch&) = delete;
    ProgramWatch& operator=(const ProgramWatch&) = delete;
    // The peek counter's cancelled wait resumes in a later turn of the loop: the counter ends, and lets go
    // of the source's stream, before the watch goes.
    ~ProgramWatch() {
        peeks_.cancel();
        turnUntil([this] { return peeksEnded_; });
    }

    // Turns the main loop until `done` holds, then until nothing came for three seconds; false after the
    // benchmark's patience.
    bool settle(const std::function<bool()>& done) {
        const auto follow = [this] { clocks_.follow(); };
        return turnUntil(done, follow) &&
               turnUntil([this] { return std::chrono::steady_clock::now() - last_ > quiet; }, follow);
    }
    // When the last snapshot, peek or change of the hub came.
    std::chrono::steady_clock::time_point last() const { return last_; }

    std::size_t snapshots = 0;
    std::size_t peeks = 0;
    std::size_t pageReads = 0;

private:
    static constexpr auto quiet = std::chrono::seconds(3);

    static Task countPeeks(std::shared_ptr<SourceEventStream::Stream> stream, ProgramWatch* watch) {
        struct Ended {
            bool& ended;
            ~Ended() { ended = true; }
        } ended{watch->peeksEnded_};
        while (auto peek = co_await stream->next()) {
            ++watch->peeks;
            watch->noted();
        }
    }
    void noted() { last_ = std::chrono::steady_clock::now(); }
    void readAsPages() {
        ++pageReads;
        noted();
        const std::unique_ptr<icu::Calendar> calendar = testing_support::zonedCalendar("UTC");
        const NowOverviewInputs inputs = NowOverviewGathering::gather({.calendar = &hub_}, wallClock_);
        const NowCalendarSection now = NowOverviewPresentation::calendarSection(inputs, calendar.get());
        const AgendaGrid today =
            TodayAgendaPresentation::grid(hub_.upcoming().value(), hub_.next().value(), inputs.now, calendar.get());
        const auto status =
            TodayAgendaPresentation::status(inputs.calendarState, inputs.missingCalendars, !today.remaining.empty());
        benchmarkKeeps(now.index() + today.cells.size() + (status ? 1 : 0));
    }
    static void benchmarkKeeps(std::size_t value) {
        static volatile std::size_t kept = 0;
        kept = kept + value;
    }

    const CalendarHub& hub_;
    const WallClock& wallClock_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    RunningClocks clocks_;
    std::vector<Subscription> watching_;
    bool peeksEnded_ = false;
    TaskHandle peeks_;
};

// The CPU time this process and the factory spent from when it was made.
class CpuMeter {
public:
    explicit CpuMeter(EdsTestStore& store)
        : store_(store), self_(selfSeconds()), factory_(factorySeconds(store, seen_)) {}
    double self() const { return selfSeconds() - self_; }
    double factory() { return factorySeconds(store_, seen_) - factory_; }

private:
    EdsTestStore& store_;
    std::vector<pid_t> seen_;
    double self_;
    double factory_;
};

void printCost(const char* what, double took, double self, double factory, const ProgramWatch& watch) {
    std::printf("  %s: settled in %.2f s, %zu snapshots, %zu peeks, %zu readings of the hub by the pages\n", what, took,
                watch.snapshots, watch.peeks, watch.pageReads);
    std::printf("    CPU, this process          %8.2f s\n", self);
    std::printf(
        "    CPU, the calendar factory  %8.2f s    this process %.2f x the factory's (goal: at most 3 x + 2 s)\n",
        factory, factory > 0 ? self / factory : 0.0);
}

// Reads a calendar over the window's bound, 200 series of a thousand a minute apart from the next day's start,
// an event 20 minutes after the source's 06:00, one the next day at noon and one at 13:00 without a zone, which
// the store places by a zone of its own. Then the event of the day moves
// to the next day, which leaves room for what the calendar left out, and once the day reads clear the noon
// event moves to 06:30: what the store takes first is the session's request for a span of what was left
// out, and the day names the event once the session has taken in the answer and then the move.
int moveIntoADayOverTheBound(EdsTestStore& store) {
    const std::string crowded = store.addCalendar("Crowded", "#aa6622");
    const std::time_t day = timeOfWallInstant(testing_support::edsDayStart);
    const std::time_t next = day + 86'400;
    const auto event = [](const std::string& uid, const std::string& title, std::time_t start) {
        return testing_support::vevent(uid, title, edsUtcStamp(start), edsUtcStamp(start + 1800));
    };
    std::vector<std::string> written;
    for (int index = 0; index < 200; ++index) {
        written.push_back(testing_support::vevent("crowd-" + std::to_string(index), "Crowd", edsUtcStamp(next),
                                                  edsUtcStamp(next + 30), "RRULE:FREQ=MINUTELY;COUNT=1000\r\n"));
    }
    written.push_back(event("harbour", "Harbour walk", day + 6 * 3600 + 1200));
    written.push_back(event("garden", "Garden party", next + 12 * 3600));
    // A time without a zone: the UTC form without its "Z".
    const auto floating = [](std::time_t time) { return edsUtcStamp(time).substr(0, 15); };
    written.push_back(
        testing_support::vevent("kite", "Kite flying", floating(next + 13 * 3600), floating(next + 14 * 3600)));
    store.addEvents(crowded, written);
    CpuMeter cpu(store);
    const auto started = std::chrono::steady_clock::now();
    auto client = std::make_shared<EdsCalendarStoreClient>(std::make_shared<EdsCalendarStoreConnection>(
        std::make_shared<QtMainExecutor>(), DesktopBus::settledOn(QDBusConnection::sessionBus())));
    const testing_support::EdsCalendarRun reading(client, "Crowded");
    const auto named = [&](const char* title) {
        return [&reading, title] {
            const auto upcoming = reading.upcoming();
            return upcoming.size() == 1 && upcoming.front().first == title;
        };
    };
    if (!turnUntil(named("Harbour walk"))) {
        std::fprintf(stderr, "calendar_store_bench: the crowded calendar was not read\n");
        return 1;
    }
    std::printf("read 200 series of a thousand a minute from the next day: the day named after %.2f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    std::printf("  CPU, this process            %8.2f s\n", cpu.self());
    std::printf("  CPU, the calendar factory    %8.2f s\n", cpu.factory());

    store.changeEvent(crowded, event("harbour", "Harbour walk", next + 6 * 3600 + 1200));
    if (!turnUntil([&] { return reading.upcoming().empty(); })) return 1;
    const auto moved = std::chrono::steady_clock::now();
    store.changeEvent(crowded, event("garden", "Garden party", day + 6 * 3600 + 1800));
    const auto taken = std::chrono::steady_clock::now();
    if (!turnUntil(named("Garden party"))) {
        std::fprintf(stderr, "calendar_store_bench: the event moved into the day was not named\n");
        return 1;
    }
    const auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
    std::printf(
        "an event moved into the day while what was left out is read again: named %.2f s after the move\n"
        "  (the store took the move after %.2f s)\n",
        seconds(moved, std::chrono::steady_clock::now()), seconds(moved, taken));
    store.retireCalendar(crowded);
    return 0;
}

// Reads the large calendar until the program settles, restarts the store and reads it again; the calendar
// is removed after.
int readLargeCalendar(EdsTestStore& store, int events, int restarts) {
    const std::string large = store.addCalendar("Large", "#6622aa");
    std::vector<std::string> written;
    const std::time_t day = timeOfWallInstant(testing_support::edsDayStart);
    for (int index = 0; index < events; ++index) {
        // From 06:00 over ten hours, as many starting together each minute (33 of 20,000), a third of them
        // with a meeting link in their notes: at 06:00 the events of its first five minutes are due to be
        // announced at once.
        const std::time_t start = day + 6 * 3600 + (index % 600) * 60;
        const std::string notes =
            index % 3 == 0 ? "DESCRIPTION:Agenda. Join: https://meet.example/r" + std::to_string(index) + "\r\n" : "";
        written.push_back(testing_support::vevent("large-" + std::to_string(index), "Item " + std::to_string(index),
                                                  edsUtcStamp(start), edsUtcStamp(start + 1800),
                                                  "LOCATION:Room " + std::to_string(index % 7) + "\r\n" + notes));
    }
    written.push_back(testing_support::vevent("ticker", "Ticker", edsUtcStamp(day), edsUtcStamp(day + 30),
                                              "RRULE:FREQ=MINUTELY\r\n"));
    store.addEvents(large, written);
    written.clear();
    const std::size_t expected = std::min<std::size_t>(
        EarliestOccurrences::maximumPerWindow, static_cast<std::size_t>(events) + EarliestOccurrences::maximumPerEvent);

    CpuMeter cpu(store);
    const double residentBefore = statusMB("VmRSS");
    // Resets the peak resident memory to the present.
    std::ofstream("/proc/self/clear_refs") << "5";
    HoldProbe probe;
    const auto started = std::chrono::steady_clock::now();

    auto client = std::make_shared<EdsCalendarStoreClient>(std::make_shared<EdsCalendarStoreConnection>(
        std::make_shared<QtMainExecutor>(), DesktopBus::settledOn(QDBusConnection::sessionBus())));
    testing_support::EdsCalendarRun reading(client, "Large");
    auto watch = std::make_unique<ProgramWatch>(*client, reading);
    const EdsCalendarSnapshot& held = client->connection()->calendars();
    const auto readWhole = [&] { return !held.reading && testing_support::occurrenceCount(held.events) >= expected; };
    // The source reads what the client holds a slice per turn of the main loop, and publishes it whole.
    const auto published = [&] { return readWhole() && !reading.upcoming().empty(); };
    if (!watch->settle(published)) {
        std::fprintf(stderr, "calendar_store_bench: the read did not end (%zu of %zu occurrences, %zu shown)\n",
                     testing_support::occurrenceCount(held.events), expected, reading.upcoming().size());
        return 1;
    }
    std::printf("read %d events and a minutely event: %zu occurrences held, %zu of today shown\n", events,
                testing_support::occurrenceCount(held.events), reading.upcoming().size());
    printCost("the first read", std::chrono::duration<double>(watch->last() - started).count(), cpu.self(),
              cpu.factory(), *watch);
    std::printf("  peak resident growth         %8.1f MB   (goal 100 MB)\n", statusMB("VmHWM") - residentBefore);

    // The store's registry and factory end and start again: the calendar is read anew while its last read
    // stands in, in as much memory.
    for (int restart = 1; restart <= restarts; ++restart) {
        probe.pause();
        store.stopServices({"Sources5", "Calendar"});
        probe.resume();
        // The client has the bus start the registry again at once, and reads the calendar anew.
        if (!turnUntil([&] { return held.reading; })) return 1;
        probe.pause();
        store.startServices();
        probe.resume();
        CpuMeter again(store);
        watch = std::make_unique<ProgramWatch>(*client, reading);
        const auto restarted = std::chrono::steady_clock::now();
        if (!watch->settle(published)) {
            std::fprintf(stderr, "calendar_store_bench: the read after a restart did not end\n");
            return 1;
        }
        const std::string what = "read again after restart " + std::to_string(restart);
        printCost(what.c_str(), std::chrono::duration<double>(watch->last() - restarted).count(), again.self(),
                  again.factory(), *watch);
        std::printf("    peak resident growth %.1f MB, resident %.1f MB\n", statusMB("VmHWM") - residentBefore,
                    statusMB("VmRSS"));
    }
    std::printf("  longest main-thread hold     %8.1f ms   (goal 50 ms; CPU time between two probes)\n",
                probe.longestHoldMs);
    std::printf("  longest gap between probes   %8.1f ms   (the hold and the machine's other work)\n",
                probe.longestGapMs);
    watch.reset();
    store.retireCalendar(large);
    return 0;
}

int run(int events, int restarts) {
    EdsTestStore store;
    const int large = readLargeCalendar(store, events, restarts);
    if (large != 0) return large;
    const int crowded = moveIntoADayOverTheBound(store);
    return crowded != 0 ? crowded : readLongRepeatingEvent(store);
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication application(argc, argv);
    int events = 20'000;
    int restarts = 1;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--events" && index + 1 < argc) {
            events = std::max(1, std::atoi(argv[++index]));
        } else if (argument == "--restarts" && index + 1 < argc) {
            restarts = std::max(0, std::atoi(argv[++index]));
        } else {
            std::fprintf(stderr, "usage: calendar_store_bench [--events N] [--restarts N]\n");
            return 2;
        }
    }
    try {
        return run(events, restarts);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "calendar_store_bench: %s\n", error.what());
        return 1;
    }
}
