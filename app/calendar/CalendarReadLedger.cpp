/*
 * Sorts each calendar into failed, whole or loading, then joins the store's lists with those kept
 * from the previous call. The result replaces the kept state, so each call builds on the one
 * before it.
 */
#include "app/calendar/CalendarReadLedger.h"

#include <algorithm>
#include <iterator>

namespace nimbrel {

CalendarReadLedger::Day CalendarReadLedger::read(const Days& days, const std::vector<CalendarRead>& reads,
                                                 std::vector<CalendarEventList> held) {
    Day day;
    std::set<std::string> kept;
    for (const CalendarRead& calendar : reads) {
        if (calendar.failure) {
            day.failed.emplace_back(calendar.id, *calendar.failure);
        } else if (!calendar.reading) {
            // Recorded even when `held` has no list for the calendar, so one without events still
            // counts as whole next time.
            day.whole.insert(calendar.id);
            if (calendar.offline) day.offline.push_back(calendar.id);
        } else if (days_ == days && whole_.contains(calendar.id)) {
            // Needs equal days, since a read of other days says nothing about these.
            day.whole.insert(calendar.id);
            kept.insert(calendar.id);
            if (offline_.contains(calendar.id)) day.offline.push_back(calendar.id);
        } else {
            day.loading.push_back(calendar.id);
        }
    }
    const auto of = [](const std::set<std::string>& calendars, const CalendarEventList& list) {
        return calendars.contains(list.calendarID());
    };
    // What the store holds of a calendar it is still reading, or could not read, may be a part.
    std::erase_if(held, [&](const CalendarEventList& list) { return !of(day.whole, list) || of(kept, list); });
    day.lists = std::move(held);
    // With A read, B being read again and C failed, `held` keeps only A's lists, and B's come from
    // `lists_`. This must run before `lists_` is overwritten below.
    std::copy_if(lists_.begin(), lists_.end(), std::back_inserter(day.lists),
                 [&](const CalendarEventList& list) { return of(kept, list); });
    days_ = days;
    lists_ = day.lists;
    // A calendar that failed or is loading drops out here, so its next re-read starts as loading.
    whole_ = day.whole;
    offline_ = {day.offline.begin(), day.offline.end()};
    return day;
}

void CalendarReadLedger::clear() {
    days_.reset();
    lists_.clear();
    whole_.clear();
    offline_.clear();
}

}  // namespace nimbrel
