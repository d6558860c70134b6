#include "app/calendar/CalendarReadLedger.h"

#include <algorithm>
#include <iterator>

namespace nimbrel {

CalendarReadLedger::Day CalendarReadLedger::day(const Days& days, const std::vector<CalendarRead>& reads,
                                                std::vector<CalendarEventList> held) const {
    Day day;
    std::set<std::string> kept;
    for (const CalendarRead& read : reads) {
        if (read.failure) {
            day.failed.emplace_back(read.id, *read.failure);
        } else if (!read.reading) {
            day.whole.insert(read.id);
            if (read.offline) day.offline.push_back(read.id);
        } else if (days_ == days && whole_.contains(read.id)) {
            day.whole.insert(read.id);
            kept.insert(read.id);
            if (offline_.contains(read.id)) day.offline.push_back(read.id);
        } else {
            day.loading.push_back(read.id);
        }
    }
    const auto of = [](const std::set<std::string>& calendars, const CalendarEventList& list) {
        return calendars.contains(list.calendarID());
    };
    // What the store holds of a calendar it is still reading, or could not read, may be a part.
    std::erase_if(held, [&](const CalendarEventList& list) { return !of(day.whole, list) || of(kept, list); });
    day.lists = std::move(held);
    std::copy_if(lists_.begin(), lists_.end(), std::back_inserter(day.lists),
                 [&](const CalendarEventList& list) { return of(kept, list); });
    return day;
}

void CalendarReadLedger::keep(const Days& days, std::vector<CalendarEventList> lists, std::set<std::string> whole,
                              std::set<std::string> offline) {
    days_ = days;
    lists_ = std::move(lists);
    whole_ = std::move(whole);
    offline_ = std::move(offline);
}

void CalendarReadLedger::clear() {
    days_.reset();
    lists_.clear();
    whole_.clear();
    offline_.clear();
}

}  // namespace nimbrel
