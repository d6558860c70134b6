// What a view of the calendar keeps of the objects it gives: the view reaches a day beyond the window on
// each side, so a full calendar hands over many objects with nothing in the window; and a changed
// occurrence of a series stands in for the occurrence that starts at its recurrence instant, in whatever
// zone that is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar/EarliestOccurrences.h"
#include "platform/eds/EdsCalendarOccurrences.h"
#include "platform/eds/EdsTime.h"
#include "tests/app/platform/eds/EdsCalendarRun.h"
#include "tests/app/platform/eds/EdsStoreExpansion.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::edsDayStart;
using testing_support::edsEventObject;
using testing_support::PrintTo;

std::vector<CalendarStoreEvent> collected(const EdsCalendarOccurrences& occurrences) {
    EarliestOccurrences found;
    occurrences.collect(found);
    return std::move(found).take();
}

// Two days from 12 June 2030 (UTC), read from their start.
EdsEventWindow twoDaysFromTheirStart(const char* calendarID) {
    return {.start = edsDayStart,
            .end = edsDayStart + Duration::seconds(2 * 86'400),
            .from = edsDayStart,
            .localZone = i_cal_timezone_get_utc_timezone(),
            .calendarID = calendarID};
}

// Objects by identifier, each with the lines that follow its identifier.
using ObjectLines = std::vector<std::pair<std::string, std::string>>;

// The store's answer to a request for what was left out, of the objects as they were when it was asked: those
// with an occurrence in the range it is asked for (the span with the margin before it, and with the one
// after it too for a span that reaches the window's end for any zone), all-day dates and floating times
// placed in UTC, as the store places them.
std::vector<GObjectPointer<ICalComponent>> storeAnswer(const ObjectLines& objects,
                                                       const EdsCalendarOccurrences::LeftOutSpan& span,
                                                       const EdsEventWindow& window) {
    const Duration margin = Duration::seconds(26 * 3600);
    const std::time_t from = timeOfWallInstant(span.from - margin);
    const std::time_t until = timeOfWallInstant(span.zoneless ? span.until + margin : span.until);
    EdsEventWindow placed = window;
    placed.start = window.start - margin;
    placed.from = span.from - margin;
    placed.localZone = i_cal_timezone_get_utc_timezone();
    std::vector<GObjectPointer<ICalComponent>> answer;
    for (const auto& [uid, lines] : objects) {
        GObjectPointer<ICalComponent> object = edsEventObject(uid, lines);
        const testing_support::EdsSpans spans = testing_support::edsStoreExpansion(object.get(), placed);
        if (std::any_of(spans.begin(), spans.end(),
                        [&](const auto& occurrence) { return occurrence.first < until && from < occurrence.second; }))
            answer.push_back(std::move(object));
    }
    return answer;
}

void changeObjects(EdsCalendarOccurrences& occurrences, const ObjectLines& objects, const EdsEventWindow& window) {
    std::vector<GObjectPointer<ICalComponent>> batch;
    for (const auto& [uid, lines] : objects)
        batch.push_back(edsEventObject(uid, lines));
    occurrences.change(std::move(batch), window);
}

// Lines of an event `start` seconds after the day's start (UTC), `length` seconds long.
std::string eventLines(long start, long length) {
    const std::time_t dayStart = timeOfWallInstant(edsDayStart);
    return "DTSTART:" + testing_support::edsUtcStamp(dayStart + start) +
           "\r\nDTEND:" + testing_support::edsUtcStamp(dayStart + start + length) + "\r\n";
}

// Eleven series of a thousand a minute from 01:00 (UTC), the nth n seconds after the minute.
ObjectLines elevenSeries() {
    ObjectLines series;
    for (long index = 0; index < 11; ++index)
        series.emplace_back("series-" + std::to_string(index),
                            eventLines(3600 + index, 30) + "RRULE:FREQ=MINUTELY;COUNT=1000\r\n");
    return series;
}

std::vector<std::string> titlesOf(const EdsCalendarOccurrences& occurrences) {
    std::vector<std::string> titles;
    for (const CalendarStoreEvent& occurrence : collected(occurrences))
        titles.push_back(occurrence.title.value_or(""));
    return titles;
}

TEST(EdsCalendarOccurrences, EventsOutsideTheWindowTakeNoRoomAndAMovedOccurrenceStillStandsInForItsSlot) {
    // The day of 12 June 2030 (UTC), read from 06:00.
    const EdsEventWindow window{.start = edsDayStart,
                                .end = edsDayStart + Duration::seconds(86'400),
                                .from = edsDayStart + Duration::seconds(6 * 3600),
                                .localZone = i_cal_timezone_get_utc_timezone(),
                                .calendarID = "full"};
    EdsCalendarOccurrences occurrences;
    std::vector<GObjectPointer<ICalComponent>> objects;
    // As many events of the day before as the view may hold, then the day's own.
    for (std::size_t index = 0; index < EdsCalendarOccurrences::maximumObjects; ++index)
        objects.push_back(edsEventObject("before-" + std::to_string(index),
                                         "DTSTART:20300611T090000Z\r\nDTEND:20300611T100000Z\r\n"));
    objects.push_back(edsEventObject("today", "DTSTART:20300612T090000Z\r\nDTEND:20300612T100000Z\r\n"));
    // A daily series whose occurrence of the day was moved to the next day.
    objects.push_back(
        edsEventObject("daily", "DTSTART:20300601T120000Z\r\nDTEND:20300601T130000Z\r\nRRULE:FREQ=DAILY\r\n"));
    objects.push_back(edsEventObject("daily",
                                     "RECURRENCE-ID:20300612T120000Z\r\nDTSTART:20300613T120000Z\r\n"
                                     "DTEND:20300613T130000Z\r\n"));
    occurrences.change(std::move(objects), window);

    EXPECT_EQ(titlesOf(occurrences), std::vector<std::string>{"today"})
        << "the day's event is kept, and the series gives nothing in the slot its moved occurrence left";
}

// Over the bound of occurrences the calendar keeps those that start first, whatever order its objects come
// in: a dozen series of a thousand occurrences a minute apart, each starting 100 minutes after the last, an
// event soon and one late, 12,002 occurrences in all over two days read from their start.
struct ArrivalCase {
    const char* name;
    bool latestFirst;
};

class EdsOccurrencesOverTheBoundTest : public ::testing::TestWithParam<ArrivalCase> {
protected:
    static std::string stamp(long secondsAfterDayStart) {
        return testing_support::edsUtcStamp(timeOfWallInstant(edsDayStart) + secondsAfterDayStart);
    }
    // A series from `start` seconds after the day's start.
    static std::string seriesLines(long start) {
        return "DTSTART:" + stamp(start) + "\r\nDTEND:" + stamp(start + 30) + "\r\nRRULE:FREQ=MINUTELY;COUNT=1000\r\n";
    }
    void SetUp() override {
        // From the earliest to start to the latest, or the other way round.
        objects.emplace_back("series-0", seriesLines(0));
        objects.emplace_back("soon", "DTSTART:" + stamp(1200) + "\r\nDTEND:" + stamp(1800) + "\r\n");
        for (long index = 1; index < 12; ++index)
            objects.emplace_back("series-" + std::to_string(index), seriesLines(index * 6000 + index));
        objects.emplace_back("late", "DTSTART:" + stamp(44 * 3600) + "\r\nDTEND:" + stamp(45 * 3600) + "\r\n");
        if (GetParam().latestFirst) std::reverse(objects.begin(), objects.end());
    }
    // Hands the objects to the calendar in their order.
    void change(EdsCalendarOccurrences& occurrences, const ObjectLines& changed) const {
        changeObjects(occurrences, changed, window);
    }
    // The first of all the store gives of the objects.
    std::vector<std::pair<std::time_t, std::time_t>> firstOfAll() const {
        // What the store gives of each object's lines, read once.
        static std::map<std::string, testing_support::EdsSpans> expanded;
        testing_support::EdsSpans all;
        for (const auto& [uid, lines] : objects) {
            auto found = expanded.find(lines);
            if (found == expanded.end()) {
                found =
                    expanded
                        .emplace(lines, testing_support::edsStoreExpansion(edsEventObject(uid, lines).get(), window))
                        .first;
            }
            all.insert(all.end(), found->second.begin(), found->second.end());
        }
        std::sort(all.begin(), all.end());
        all.resize(std::min(all.size(), EdsCalendarOccurrences::maximumOccurrences));
        return all;
    }

    static inline const EdsEventWindow window = twoDaysFromTheirStart("busy");
    ObjectLines objects;
};

TEST_P(EdsOccurrencesOverTheBoundTest, KeepsTheFirstWhateverOrderObjectsComeAndChangeIn) {
    EdsCalendarOccurrences occurrences;
    change(occurrences, objects);
    ASSERT_EQ(testing_support::edsSpansOf(collected(occurrences)), firstOfAll());
    EXPECT_FALSE(occurrences.leftOutMayReturn());

    // The latest series moves to the day's start: it is kept whole, and as much of the others goes.
    const auto latest =
        std::find_if(objects.begin(), objects.end(), [](const auto& object) { return object.first == "series-11"; });
    latest->second = seriesLines(30);
    change(occurrences, {*latest});
    ASSERT_EQ(testing_support::edsSpansOf(collected(occurrences)), firstOfAll());
    EXPECT_FALSE(occurrences.leftOutMayReturn());

    // A removal makes room for those left out, which only the store holds: it is asked for the objects that
    // occur from the latest start held on, every occurrence that starts earlier being held meanwhile. Its
    // answer, of the objects as they were when it was asked, leaves alone those the view changed or removed
    // since; then the first of what is left are kept, as many spans asked as it takes.
    std::erase_if(objects, [](const auto& object) { return object.first == "series-0" || object.first == "soon"; });
    occurrences.remove({{"series-0", ""}, {"soon", ""}});
    EXPECT_TRUE(occurrences.leftOutMayReturn());
    const EdsCalendarOccurrences::LeftOutSpan span = occurrences.readLeftOut(window);
    const std::time_t from = timeOfWallInstant(span.from);
    EXPECT_EQ(occurrences.completeBefore(), span.from);
    const ObjectLines asked = objects;
    const auto moved =
        std::find_if(objects.begin(), objects.end(), [](const auto& object) { return object.first == "series-5"; });
    moved->second = seriesLines(60);
    change(occurrences, {*moved});
    std::erase_if(objects, [](const auto& object) { return object.first == "series-7"; });
    occurrences.remove({{"series-7", ""}});
    const auto before = [from](testing_support::EdsSpans spans) {
        std::erase_if(spans, [from](const auto& occurrence) { return occurrence.first >= from; });
        return spans;
    };
    ASSERT_EQ(before(testing_support::edsSpansOf(collected(occurrences))), before(firstOfAll()));
    occurrences.leftOutRead(storeAnswer(asked, span, window), window);
    while (occurrences.leftOutMayReturn()) {
        const EdsCalendarOccurrences::LeftOutSpan next = occurrences.readLeftOut(window);
        occurrences.leftOutRead(storeAnswer(objects, next, window), window);
    }
    ASSERT_EQ(testing_support::edsSpansOf(collected(occurrences)), firstOfAll());
    EXPECT_FALSE(occurrences.completeBefore().has_value());
    EXPECT_FALSE(occurrences.leftOutMayReturn());

    // So does the source reading from past the latest start held, the next moment to read again from: the
    // occurrences that end by then go.
    const std::optional<WallInstant> cut = occurrences.nextCut();
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(timeOfWallInstant(*cut), firstOfAll().back().first);
    EdsEventWindow later = window;
    later.from = *cut + Duration::seconds(60);
    occurrences.readFrom(later);
    EXPECT_TRUE(occurrences.leftOutMayReturn());
}

INSTANTIATE_TEST_SUITE_P(OverTheBound, EdsOccurrencesOverTheBoundTest,
                         ::testing::Values(ArrivalCase{"latestFirst", true}, ArrivalCase{"earliestFirst", false}),
                         testing_support::CaseName());

// Ten series a minute apart from 01:00, the nth n seconds after the minute, 500 occurrences of one moved
// 30 seconds later, each a changed occurrence that stands in for its series' one: under the bound of what
// the calendar shows, at it, and over it by an event at 00:30, the changed occurrences given before their
// series or after them. What is shown is what counts: the first of it are kept, and removing the changed
// occurrences shows their series' ones again.
struct StandInCase {
    const char* name;
    // The occurrences of the last series.
    int last;
    bool eventBefore;
    bool changedFirst;
};

class EdsOccurrencesStoodInForTest : public ::testing::TestWithParam<StandInCase> {};

TEST_P(EdsOccurrencesStoodInForTest, CountsWhatItShows) {
    const EdsEventWindow window = twoDaysFromTheirStart("stood-in");
    const std::time_t first = timeOfWallInstant(edsDayStart) + 3600;
    const auto stamp = [](std::time_t time) { return testing_support::edsUtcStamp(time); };
    std::vector<GObjectPointer<ICalComponent>> series;
    std::vector<GObjectPointer<ICalComponent>> changed;
    std::vector<EdsCalendarOccurrences::ObjectKey> changedKeys;
    // Every occurrence shown with the changed ones, and without them.
    testing_support::EdsSpans shown;
    testing_support::EdsSpans plain;
    for (int index = 0; index < 10; ++index) {
        const int count = index == 9 ? GetParam().last : 1'000;
        const std::string uid = "series-" + std::to_string(index);
        series.push_back(edsEventObject(uid, "DTSTART:" + stamp(first + index) +
                                                 "\r\nDTEND:" + stamp(first + index + 30) +
                                                 "\r\nRRULE:FREQ=MINUTELY;COUNT=" + std::to_string(count) + "\r\n"));
        for (int minute = 0; minute < count; ++minute) {
            const std::time_t start = first + index + minute * 60;
            plain.emplace_back(start, start + 30);
            if (index != 3 || minute >= 500) {
                shown.emplace_back(start, start + 30);
                continue;
            }
            shown.emplace_back(start + 30, start + 60);
            changed.push_back(edsEventObject(uid, "RECURRENCE-ID:" + stamp(start) + "\r\nDTSTART:" + stamp(start + 30) +
                                                      "\r\nDTEND:" + stamp(start + 60) + "\r\n"));
            changedKeys.emplace_back(uid, objectRecurrenceKey(changed.back().get()));
        }
    }
    if (GetParam().eventBefore) {
        series.push_back(
            edsEventObject("early", "DTSTART:" + stamp(first - 1800) + "\r\nDTEND:" + stamp(first - 1200) + "\r\n"));
        for (testing_support::EdsSpans* spans : {&shown, &plain})
            spans->emplace_back(first - 1800, first - 1200);
    }
    const auto firstOf = [](testing_support::EdsSpans spans) {
        std::sort(spans.begin(), spans.end());
        spans.resize(std::min(spans.size(), EdsCalendarOccurrences::maximumOccurrences));
        return spans;
    };
    EdsCalendarOccurrences occurrences;
    const auto expectShows = [&](const testing_support::EdsSpans& all) {
        std::size_t visited = 0;
        occurrences.forEach([&](const CalendarStoreEvent&) { ++visited; });
        EXPECT_EQ(occurrences.size(), visited);
        EXPECT_EQ(testing_support::edsSpansOf(collected(occurrences)), firstOf(all));
        EXPECT_FALSE(occurrences.leftOutMayReturn());
        EXPECT_EQ(occurrences.nextCut().has_value(), all.size() > EdsCalendarOccurrences::maximumOccurrences);
    };

    if (GetParam().changedFirst) {
        occurrences.change(std::move(changed), window);
        occurrences.change(std::move(series), window);
    } else {
        occurrences.change(std::move(series), window);
        occurrences.change(std::move(changed), window);
    }
    expectShows(shown);
    occurrences.remove(changedKeys);
    expectShows(plain);
}

INSTANTIATE_TEST_SUITE_P(StoodIn, EdsOccurrencesStoodInForTest,
                         ::testing::Values(StandInCase{"underTheBound", 999, false, false},
                                           StandInCase{"atIt", 1'000, false, false},
                                           StandInCase{"overIt", 1'000, true, false},
                                           StandInCase{"underTheBoundChangedFirst", 999, false, true},
                                           StandInCase{"atItChangedFirst", 1'000, false, true},
                                           StandInCase{"overItChangedFirst", 1'000, true, true}),
                         testing_support::CaseName());

// Eleven series of a thousand a minute from 01:00, the nth n × `apart` seconds after the minute: 11,000
// occurrences, over the bound, which falls among those at one start when they start together. Removing a
// series makes room, and the store is to be asked for what was left out: meanwhile every occurrence that
// starts before the moment it is asked from is held, and that moment is just after the latest start held
// when every occurrence that starts then is held, else that start itself.
struct LeftOutFromCase {
    const char* name;
    int apart;
    bool allAtTheLatestStartHeld;
};

class EdsOccurrencesLeftOutFromTest : public ::testing::TestWithParam<LeftOutFromCase> {};

TEST_P(EdsOccurrencesLeftOutFromTest, AsksFromJustAfterTheLatestStartHeldWhenNoneThatStartsThenWasLeftOut) {
    const EdsEventWindow window = twoDaysFromTheirStart("left-out");
    const std::time_t first = timeOfWallInstant(edsDayStart) + 3600;
    std::vector<GObjectPointer<ICalComponent>> series;
    testing_support::EdsSpans all;
    testing_support::EdsSpans kept;
    for (int index = 0; index < 11; ++index) {
        const std::time_t start = first + index * GetParam().apart;
        series.push_back(edsEventObject("series-" + std::to_string(index),
                                        "DTSTART:" + testing_support::edsUtcStamp(start) +
                                            "\r\nDTEND:" + testing_support::edsUtcStamp(start + 30) +
                                            "\r\nRRULE:FREQ=MINUTELY;COUNT=1000\r\n"));
        for (int minute = 0; minute < 1'000; ++minute) {
            kept.emplace_back(start + minute * 60, start + minute * 60 + 30);
            if (index != 5) all.emplace_back(start + minute * 60, start + minute * 60 + 30);
        }
    }
    std::sort(kept.begin(), kept.end());
    const std::time_t latest = kept[EdsCalendarOccurrences::maximumOccurrences - 1].first;
    EdsCalendarOccurrences occurrences;
    occurrences.change(std::move(series), window);
    occurrences.remove({{"series-5", ""}});
    ASSERT_TRUE(occurrences.leftOutMayReturn());

    const std::time_t from = timeOfWallInstant(occurrences.readLeftOut(window).from);
    EXPECT_EQ(from, latest + (GetParam().allAtTheLatestStartHeld ? 1 : 0));
    const auto before = [from](testing_support::EdsSpans spans) {
        std::sort(spans.begin(), spans.end());
        std::erase_if(spans, [from](const auto& span) { return span.first >= from; });
        return spans;
    };
    EXPECT_EQ(before(testing_support::edsSpansOf(collected(occurrences))), before(all));
}

INSTANTIATE_TEST_SUITE_P(LeftOutFrom, EdsOccurrencesLeftOutFromTest,
                         ::testing::Values(LeftOutFromCase{"apart", 1, true}, LeftOutFromCase{"together", 0, false}),
                         testing_support::CaseName());

// The first occurrences of the objects, as many as the bound, of what the store gives of each.
testing_support::EdsSpans firstOccurrencesOf(const ObjectLines& objects, const EdsEventWindow& window) {
    testing_support::EdsSpans all;
    for (const auto& [uid, lines] : objects) {
        const testing_support::EdsSpans spans =
            testing_support::edsStoreExpansion(edsEventObject(uid, lines).get(), window);
        all.insert(all.end(), spans.begin(), spans.end());
    }
    std::sort(all.begin(), all.end());
    all.resize(std::min(all.size(), EdsCalendarOccurrences::maximumOccurrences));
    return all;
}

// Eleven series of a thousand a minute from 01:00, the nth n seconds after the minute, events at 00:30, 09:00
// and 17:30, one the next day at 10:00 and a series every hour over both days: the first 10,000 are held.
// Removing some makes room, and what was left out is read again a span at a time: an hour from the latest
// start held, then each next span from the end of the last and twice as long, until the bound is reached
// again or the window ends. While each span is asked the view moves the hourly series a minute later, and
// while the first is asked removes the event at 00:30: each is held at once as it now is, so every occurrence
// that starts before the span is held, and the store's answer, of the objects as they were when it was asked,
// undoes neither the move nor the removal.
struct LeftOutSpansCase {
    const char* name;
    std::vector<std::string> removed;
    std::size_t spans;
    bool windowEnds;
};

class EdsOccurrencesLeftOutSpansTest : public ::testing::TestWithParam<LeftOutSpansCase> {};

TEST_P(EdsOccurrencesLeftOutSpansTest, AsksASpanAtATimeUntilTheBoundIsReachedAgainOrTheWindowEnds) {
    const EdsEventWindow window = twoDaysFromTheirStart("spans");
    const auto hourly = [](long minute) { return eventLines(minute * 60, 600) + "RRULE:FREQ=HOURLY;COUNT=48\r\n"; };
    ObjectLines objects = elevenSeries();
    objects.emplace_back("ferry", eventLines(1800, 1800));
    objects.emplace_back("morning", eventLines(9 * 3600, 3600));
    objects.emplace_back("evening", eventLines(17 * 3600 + 1800, 3600));
    objects.emplace_back("next day", eventLines(34 * 3600, 3600));
    objects.emplace_back("hourly", hourly(0));
    EdsCalendarOccurrences occurrences;
    changeObjects(occurrences, objects, window);
    ASSERT_EQ(testing_support::edsSpansOf(collected(occurrences)), firstOccurrencesOf(objects, window));

    std::vector<EdsCalendarOccurrences::ObjectKey> removed;
    for (const std::string& uid : GetParam().removed) {
        removed.emplace_back(uid, "");
        std::erase_if(objects, [&](const auto& object) { return object.first == uid; });
    }
    occurrences.remove(removed);
    std::vector<EdsCalendarOccurrences::LeftOutSpan> asked;
    while (occurrences.leftOutMayReturn() && asked.size() < 10) {
        const EdsCalendarOccurrences::LeftOutSpan span = occurrences.readLeftOut(window);
        asked.push_back(span);
        EXPECT_FALSE(span.zoneless);
        EXPECT_EQ(occurrences.completeBefore(), span.from);
        const ObjectLines whenAsked = objects;
        const auto moved =
            std::find_if(objects.begin(), objects.end(), [](const auto& object) { return object.first == "hourly"; });
        moved->second = hourly(static_cast<long>(asked.size()));
        changeObjects(occurrences, {*moved}, window);
        if (asked.size() == 1) {
            std::erase_if(objects, [](const auto& object) { return object.first == "ferry"; });
            occurrences.remove({{"ferry", ""}});
        }
        const auto before = [&span](testing_support::EdsSpans spans) {
            std::erase_if(spans,
                          [&](const auto& occurrence) { return occurrence.first >= timeOfWallInstant(span.from); });
            return spans;
        };
        EXPECT_EQ(before(testing_support::edsSpansOf(collected(occurrences))),
                  before(firstOccurrencesOf(objects, window)));
        occurrences.leftOutRead(storeAnswer(whenAsked, span, window), window);
    }
    EXPECT_EQ(testing_support::edsSpansOf(collected(occurrences)), firstOccurrencesOf(objects, window));
    EXPECT_FALSE(occurrences.completeBefore().has_value());
    ASSERT_EQ(asked.size(), GetParam().spans);
    EXPECT_EQ(asked.front().until - asked.front().from, EdsCalendarOccurrences::firstLeftOutSpan);
    for (std::size_t index = 1; index < asked.size(); ++index) {
        EXPECT_EQ(asked[index].from, asked[index - 1].until);
        const Duration twice = (asked[index - 1].until - asked[index - 1].from) * 2;
        EXPECT_EQ(asked[index].until, std::min(window.end, asked[index].from + twice));
    }
    EXPECT_EQ(asked.back().until == window.end, GetParam().windowEnds);
    EXPECT_EQ(occurrences.nextCut().has_value(), !GetParam().windowEnds);
}

INSTANTIATE_TEST_SUITE_P(LeftOutSpans, EdsOccurrencesLeftOutSpansTest,
                         ::testing::Values(LeftOutSpansCase{"theFirstRefills", {"morning"}, 1, false},
                                           LeftOutSpansCase{"theNextRefills", {"series-0"}, 2, false},
                                           LeftOutSpansCase{
                                               "untilTheWindowEnds",
                                               {"series-0", "series-1", "series-2", "series-3", "series-4", "series-5",
                                                "series-6", "series-7", "series-8", "series-9", "series-10"},
                                               6,
                                               true}),
                         testing_support::CaseName());

// The source reads from hours past the latest start held (the machine woke from sleep): what was left out
// is asked for from the moment read from, an event still under way reaching into that span, while what
// starts before the latest start is all that is known to be held; then what starts before the span's end.
TEST(EdsCalendarOccurrences, AsksForWhatWasLeftOutFromTheMomentReadFromOnceItPassedTheLatestStartHeld) {
    EdsEventWindow window = twoDaysFromTheirStart("woken");
    ObjectLines objects = elevenSeries();
    objects.emplace_back("night shift", eventLines(20 * 3600, 8 * 3600));
    objects.emplace_back("late call", eventLines(23 * 3600, 1800));
    EdsCalendarOccurrences occurrences;
    changeObjects(occurrences, objects, window);
    const std::optional<WallInstant> latestHeld = occurrences.nextCut();
    ASSERT_TRUE(latestHeld.has_value());
    window.from = edsDayStart + Duration::seconds(22 * 3600);
    ASSERT_LT(*latestHeld, window.from);
    occurrences.readFrom(window);
    ASSERT_TRUE(occurrences.leftOutMayReturn());

    const EdsCalendarOccurrences::LeftOutSpan span = occurrences.readLeftOut(window);
    EXPECT_EQ(span.from, window.from);
    EXPECT_EQ(span.until, window.from + EdsCalendarOccurrences::firstLeftOutSpan);
    ASSERT_TRUE(occurrences.completeBefore().has_value());
    EXPECT_LE(*occurrences.completeBefore(), *latestHeld + Duration::seconds(1));
    occurrences.leftOutRead(storeAnswer(objects, span, window), window);
    EXPECT_EQ(titlesOf(occurrences), std::vector<std::string>{"night shift"});
    EXPECT_EQ(occurrences.completeBefore(), span.until) << "the next span is due";
}

// Eleven series of a thousand a minute in UTC from 01:00 and one more event, before them or after them, read
// in Bangkok's zone (seven hours ahead of UTC): over the bound, and a removed series makes room. The store
// places all-day dates and floating times in UTC, so it places those of the first span the program asks for
// (tomorrow's all-day event and one at five past midnight there, both at 17:00 UTC today) outside it: each
// span is asked for an hour all the same, and what the store places elsewhere is read again from the objects
// kept, so that the first 10,000 are held, those events among them. A span overtaken by another (over the
// bound and under it again while it is asked) is asked again as it was.
struct ZonelessCase {
    const char* name;
    const char* lines;
    bool givenFirst;
};

class EdsOccurrencesZonelessLeftOutTest : public ::testing::TestWithParam<ZonelessCase> {};

TEST_P(EdsOccurrencesZonelessLeftOutTest, AsksASpanAtATimeAndReadsWhatTheStorePlacesElsewhereFromTheObjectsKept) {
    EdsEventWindow window = twoDaysFromTheirStart("zoneless");
    window.localZone = i_cal_timezone_get_builtin_timezone("Asia/Bangkok");
    ObjectLines objects = elevenSeries();
    objects.emplace(GetParam().givenFirst ? objects.begin() : objects.end(), "other", GetParam().lines);
    EdsCalendarOccurrences occurrences;
    changeObjects(occurrences, objects, window);
    std::erase_if(objects, [](const auto& object) { return object.first == "series-5"; });
    occurrences.remove({{"series-5", ""}});
    ASSERT_TRUE(occurrences.leftOutMayReturn());
    const auto expectSpan = [&](const EdsCalendarOccurrences::LeftOutSpan& span) {
        EXPECT_FALSE(span.zoneless);
        EXPECT_EQ(span.until, std::min(window.end, span.from + EdsCalendarOccurrences::firstLeftOutSpan));
    };
    expectSpan(occurrences.readLeftOut(window));
    const std::string early = eventLines(0, 30) + "RRULE:FREQ=MINUTELY;COUNT=1000\r\n";
    changeObjects(occurrences, {{"early", early}}, window);
    occurrences.remove({{"early", ""}});
    ASSERT_TRUE(occurrences.leftOutMayReturn());
    const EdsCalendarOccurrences::LeftOutSpan again = occurrences.readLeftOut(window);
    expectSpan(again);

    occurrences.leftOutRead(storeAnswer(objects, again, window), window);
    while (occurrences.leftOutMayReturn()) {
        const EdsCalendarOccurrences::LeftOutSpan next = occurrences.readLeftOut(window);
        EXPECT_FALSE(next.zoneless);
        occurrences.leftOutRead(storeAnswer(objects, next, window), window);
    }
    EXPECT_EQ(testing_support::edsSpansOf(collected(occurrences)), firstOccurrencesOf(objects, window));
}

constexpr const char* allDayTheNextDay = "DTSTART;VALUE=DATE:20300613\r\nDTEND;VALUE=DATE:20300614\r\n";
constexpr const char* floatingTheNextDay = "DTSTART:20300613T000500\r\nDTEND:20300613T010000\r\n";
constexpr const char* floatingEveryHour = "DTSTART:20300612T001500\r\nDTEND:20300612T002000\r\nRRULE:FREQ=HOURLY\r\n";
constexpr const char* inBerlinTheNextDay =
    "DTSTART;TZID=Europe/Berlin:20300613T100000\r\nDTEND;TZID=Europe/Berlin:20300613T110000\r\n";
constexpr const char* allDayTheFirstDay = "DTSTART;VALUE=DATE:20300612\r\nDTEND;VALUE=DATE:20300613\r\n";
constexpr const char* allDayWeeklyFromTheFirstDay =
    "DTSTART;VALUE=DATE:20300612\r\nDTEND;VALUE=DATE:20300613\r\nRRULE:FREQ=WEEKLY\r\n";

INSTANTIATE_TEST_SUITE_P(ZonelessLeftOut, EdsOccurrencesZonelessLeftOutTest,
                         ::testing::Values(ZonelessCase{"allDayTheNextDay", allDayTheNextDay, false},
                                           ZonelessCase{"allDayTheNextDayFirst", allDayTheNextDay, true},
                                           ZonelessCase{"floatingTheNextDay", floatingTheNextDay, false},
                                           ZonelessCase{"floatingTheNextDayFirst", floatingTheNextDay, true},
                                           ZonelessCase{"floatingEveryHour", floatingEveryHour, false},
                                           ZonelessCase{"floatingEveryHourFirst", floatingEveryHour, true},
                                           ZonelessCase{"inBerlinTheNextDay", inBerlinTheNextDay, false},
                                           ZonelessCase{"inBerlinTheNextDayFirst", inBerlinTheNextDay, true},
                                           ZonelessCase{"allDayHeldWhole", allDayTheFirstDay, false},
                                           ZonelessCase{"allDayHeldWholeFirst", allDayTheFirstDay, true},
                                           ZonelessCase{"allDayWeeklyHeldWhole", allDayWeeklyFromTheFirstDay, false}),
                         testing_support::CaseName());

// Reads again what was left out a span at a time, the store answering of `objects`; answers the spans asked.
std::vector<EdsCalendarOccurrences::LeftOutSpan> readAllLeftOut(EdsCalendarOccurrences& occurrences,
                                                                const ObjectLines& objects,
                                                                const EdsEventWindow& window) {
    std::vector<EdsCalendarOccurrences::LeftOutSpan> asked;
    while (occurrences.leftOutMayReturn()) {
        asked.push_back(occurrences.readLeftOut(window));
        occurrences.leftOutRead(storeAnswer(objects, asked.back(), window), window);
    }
    return asked;
}

// A series a thousand a minute from `start` seconds after the day's start (UTC).
std::pair<std::string, std::string> minutely(const std::string& uid, long start) {
    return {uid, eventLines(start, 30) + "RRULE:FREQ=MINUTELY;COUNT=1000\r\n"};
}

// Eleven series of a thousand a minute from 01:00 (UTC) and four from 00:00 the next day, a ferry without a
// zone at 20:00, left out for the bound and kept, and as many changed occurrences moved out of the window as
// objects are held at most. The ferry moves to 20:00 the next day while no more objects can be held: the
// copy kept of it is brought up to date. Then a hundred moved occurrences and two series go, and what was
// left out is read again: the ferry is left out the next day, past the bound, not placed where it was.
TEST(EdsCalendarOccurrences, BringsTheCopyKeptOfAnObjectWithoutAZoneUpToDateWhileNoMoreObjectsCanBeHeld) {
    const EdsEventWindow window = twoDaysFromTheirStart("full");
    ObjectLines objects = elevenSeries();
    for (long index = 0; index < 4; ++index)
        objects.push_back(minutely("next-day-" + std::to_string(index), 86'400 + index * 15));
    objects.emplace_back("ferry", "DTSTART:20300612T200000\r\nDTEND:20300612T210000\r\n");
    EdsCalendarOccurrences occurrences;
    changeObjects(occurrences, objects, window);
    ObjectLines moved;
    for (long index = 0; index < static_cast<long>(EdsCalendarOccurrences::maximumObjects); ++index) {
        const std::string stamp = testing_support::edsUtcStamp(timeOfWallInstant(edsDayStart) - 30 * 86'400);
        moved.emplace_back("moved-" + std::to_string(index),
                           "RECURRENCE-ID:" + stamp + "\r\nDTSTART:" + stamp + "\r\nDTEND:" + stamp + "\r\n");
    }
    changeObjects(occurrences, moved, window);
    objects.back().second = "DTSTART:20300613T200000\r\nDTEND:20300613T210000\r\n";
    changeObjects(occurrences, {objects.back()}, window);

    std::vector<EdsCalendarOccurrences::ObjectKey> gone{{"series-0", ""}, {"series-1", ""}};
    for (long index = 0; index < 100; ++index)
        gone.emplace_back("moved-" + std::to_string(index), "");
    std::erase_if(objects, [](const auto& object) { return object.first == "series-0" || object.first == "series-1"; });
    occurrences.remove(gone);
    readAllLeftOut(occurrences, objects, window);
    EXPECT_EQ(testing_support::edsSpansOf(collected(occurrences)), firstOccurrencesOf(objects, window));
}

// Eleven series of a thousand a minute in UTC from 01:00 and five from 04:30 the next day, read in Bangkok's
// zone, and more events without a zone the next day than copies are kept, two seconds apart from midnight
// there, the latest given first. The copies kept are of the earliest, so when two series go, what was left
// out is read again an hour, then twice as long, at a time as ever, never up to the window's end at once.
// When all kept go too, the spans that reach past the first of those not kept are asked with margins on both
// sides: those are read, though the store places them after the span in which the bound is reached again.
TEST(EdsCalendarOccurrences, KeepsTheCopiesOfTheEarliestObjectsWithoutAZoneLeftOutAndAsksSpansAsEver) {
    EdsEventWindow window = twoDaysFromTheirStart("crowded");
    window.localZone = i_cal_timezone_get_builtin_timezone("Asia/Bangkok");
    constexpr long crowd = static_cast<long>(EdsCalendarOccurrences::maximumObjects) + 100;
    ObjectLines zoneless;
    for (long index = crowd - 1; index >= 0; --index) {
        const std::time_t start = timeOfWallInstant(edsDayStart) + 86'400 + index * 2;
        const std::string local = testing_support::edsUtcStamp(start).substr(0, 15);
        zoneless.emplace_back("crowd-" + std::to_string(index), "DTSTART:" + local + "\r\nDTEND:" + local + "\r\n");
    }
    ObjectLines objects = elevenSeries();
    for (long index = 0; index < 5; ++index)
        objects.push_back(minutely("morning-" + std::to_string(index), 86'400 + 4 * 3600 + 1800 + index));
    objects.insert(objects.end(), zoneless.begin(), zoneless.end());
    EdsCalendarOccurrences occurrences;
    changeObjects(occurrences, objects, window);

    std::erase_if(objects, [](const auto& object) { return object.first == "series-4" || object.first == "series-5"; });
    occurrences.remove({{"series-4", ""}, {"series-5", ""}});
    const std::vector<EdsCalendarOccurrences::LeftOutSpan> spans = readAllLeftOut(occurrences, objects, window);
    ASSERT_FALSE(spans.empty());
    EXPECT_EQ(spans.front().until, spans.front().from + EdsCalendarOccurrences::firstLeftOutSpan);
    EXPECT_TRUE(std::none_of(spans.begin(), spans.end(), [](const auto& span) { return span.zoneless; }));
    EXPECT_EQ(testing_support::edsSpansOf(collected(occurrences)), firstOccurrencesOf(objects, window));

    std::vector<EdsCalendarOccurrences::ObjectKey> kept;
    for (long index = 0; index < static_cast<long>(EdsCalendarOccurrences::maximumObjects); ++index)
        kept.emplace_back("crowd-" + std::to_string(index), "");
    std::erase_if(objects, [](const auto& object) {
        return object.first.starts_with("crowd-") &&
               std::stol(object.first.substr(6)) < static_cast<long>(EdsCalendarOccurrences::maximumObjects);
    });
    occurrences.remove(kept);
    const std::vector<EdsCalendarOccurrences::LeftOutSpan> past = readAllLeftOut(occurrences, objects, window);
    EXPECT_TRUE(std::any_of(past.begin(), past.end(), [](const auto& span) { return span.zoneless; }));
    EXPECT_EQ(testing_support::edsSpansOf(collected(occurrences)), firstOccurrencesOf(objects, window));
}

struct ChangedOccurrenceCase {
    const char* name;
    // DTSTART, DTEND and the rule of the series.
    const char* series;
    // The changed occurrence's RECURRENCE-ID line.
    const char* recurrence;
    // The start of the occurrence of the series it stands in for, in UTC.
    const char* replaced;
};

class EdsChangedOccurrenceTest : public ::testing::TestWithParam<ChangedOccurrenceCase> {};

constexpr const char* inNewYork =
    "DTSTART;TZID=America/New_York:20250612T063700\r\nDTEND;TZID=America/New_York:20250612T064200\r\n"
    "RRULE:FREQ=HOURLY\r\n";
constexpr const char* floatingSeries = "DTSTART:20290612T083700\r\nDTEND:20290612T084200\r\nRRULE:FREQ=HOURLY\r\n";

TEST_P(EdsChangedOccurrenceTest, StandsInForTheOccurrenceAtItsRecurrenceInstant) {
    const GObjectPointer<ICalComponent> series = edsEventObject("meeting", GetParam().series);
    // Moved to 19:07 UTC.
    const GObjectPointer<ICalComponent> changed = edsEventObject(
        "meeting", std::string(GetParam().recurrence) + "\r\nDTSTART:20300612T190700Z\r\nDTEND:20300612T193700Z\r\n");
    // Two days from 12 June 2030 (UTC), read from 06:00, floating times in Berlin.
    const EdsEventWindow window{.start = edsDayStart,
                                .end = edsDayStart + Duration::seconds(2 * 86'400),
                                .from = edsDayStart + Duration::seconds(6 * 3600),
                                .localZone = i_cal_timezone_get_builtin_timezone("Europe/Berlin"),
                                .calendarID = "meetings"};
    // The store's own occurrences of the series, the replaced one left out, and the changed one.
    testing_support::EdsSpans expected = testing_support::edsStoreExpansion(series.get(), window);
    const std::time_t replaced = testing_support::edsUtcTime(GetParam().replaced);
    const auto slot =
        std::find_if(expected.begin(), expected.end(), [&](const auto& span) { return span.first == replaced; });
    ASSERT_NE(slot, expected.end()) << "the series has an occurrence at " << GetParam().replaced;
    expected.erase(slot);
    for (const auto& span : testing_support::edsStoreExpansion(changed.get(), window))
        expected.push_back(span);
    std::sort(expected.begin(), expected.end());

    EdsCalendarOccurrences occurrences;
    std::vector<GObjectPointer<ICalComponent>> objects;
    objects.push_back(GObjectPointer<ICalComponent>{i_cal_component_clone(series.get())});
    objects.push_back(GObjectPointer<ICalComponent>{i_cal_component_clone(changed.get())});
    occurrences.change(std::move(objects), window);
    EXPECT_EQ(testing_support::edsSpansOf(collected(occurrences)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    ChangedOccurrences, EdsChangedOccurrenceTest,
    ::testing::Values(
        // 14:37 in New York.
        ChangedOccurrenceCase{"utcIdOfASeriesInNewYork", inNewYork, "RECURRENCE-ID:20300612T183700Z",
                              "20300612T183700Z"},
        ChangedOccurrenceCase{"idInTheZoneOfTheSeries", inNewYork,
                              "RECURRENCE-ID;TZID=America/New_York:20300612T143700", "20300612T183700Z"},
        ChangedOccurrenceCase{"idInAnotherZone", inNewYork, "RECURRENCE-ID;TZID=Europe/Berlin:20300612T203700",
                              "20300612T183700Z"},
        // Floating times in Berlin: 20:37 there.
        ChangedOccurrenceCase{"floatingIdOfAFloatingSeries", floatingSeries, "RECURRENCE-ID:20300612T203700",
                              "20300612T183700Z"},
        ChangedOccurrenceCase{"utcIdOfAFloatingSeries", floatingSeries, "RECURRENCE-ID:20300612T183700Z",
                              "20300612T183700Z"},
        // The store carries Berlin's clock changes into the series: 18:30 there, not 19:30.
        ChangedOccurrenceCase{
            "idOfASeriesEveryThreeHoursInBerlin",
            "DTSTART;TZID=Europe/Berlin:20280301T013000\r\nDTEND;TZID=Europe/Berlin:20280301T020000\r\n"
            "RRULE:FREQ=HOURLY;INTERVAL=3\r\n",
            "RECURRENCE-ID;TZID=Europe/Berlin:20300612T183000", "20300612T163000Z"},
        // A series read from near the window: 19:43 in Berlin.
        ChangedOccurrenceCase{
            "zonedIdOfASeriesInUTC",
            "DTSTART:20290407T000500Z\r\nDTEND:20290407T000530Z\r\nRRULE:FREQ=MINUTELY;INTERVAL=7\r\n",
            "RECURRENCE-ID;TZID=Europe/Berlin:20300612T194300", "20300612T174300Z"}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
