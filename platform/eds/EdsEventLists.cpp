/*
 * Makes the bounded occurrence lists of a snapshot, each whole calendar's list once: `lists` keeps
 * it in `made_` and reuses it by identifier. It is made anew only after a call in which the
 * calendar was absent or not whole, or after the window changed, so a changed calendar has to be
 * passed as not whole first. When all calendars together exceed the bound, `cut` says how many
 * leading occurrences each may hand on, which rests on every list being in order of start.
 */
#include "platform/eds/EdsEventLists.h"

#include <algorithm>
#include <iterator>

#include "core/calendar/EarliestOccurrences.h"
#include "platform/eds/EdsTime.h"

namespace nimbrel {

EdsEventLists::Made EdsEventLists::make(const Calendar& calendar, const Window& window) {
    EarliestOccurrences found;
    calendar.occurrences->collect(found);
    Made made{.held = CalendarEventList(calendar.id, std::move(found).take())};
    // Of a calendar whose left out occurrences are read again, only those known to be all are handed on.
    const WallInstant before = std::min(window.second, calendar.occurrences->completeBefore().value_or(window.second));
    const double end = dateOfWallInstant(before).secondsSinceReferenceDate;
    // Needs the list in order of start. With starts 100, 200 and 300 and an `end` of 200, only the
    // first is handed on, while `held` keeps all three for the count in `lists`.
    made.handedOn = static_cast<std::size_t>(
        std::find_if(made.held.begin(), made.held.end(),
                     [end](const CalendarStoreEvent& event) { return !(startOf(event) < end); }) -
        made.held.begin());
    return made;
}

std::vector<CalendarEventList> EdsEventLists::lists(const std::vector<Calendar>& calendars,
                                                    const std::optional<Window>& window) {
    if (window != window_) {
        made_.clear();
        window_ = window;
    }
    latestKept_.reset();
    if (!window) return {};
    // Only the lists of calendars read whole now are kept: one being read changes before it is whole again.
    std::map<std::string, Made> whole;
    std::size_t held = 0;
    for (const Calendar& calendar : calendars) {
        if (!calendar.whole) {
            // Counted though it gives no list, so that the others' share already allows for it
            // while it is being read.
            held += calendar.occurrences->size();
            continue;
        }
        const auto found = made_.find(calendar.id);
        const Made& made =
            whole.emplace(calendar.id, found != made_.end() ? std::move(found->second) : make(calendar, *window))
                .first->second;
        held += made.held.size();
    }
    // Replaced before `cut`, which looks up the lists there.
    made_ = std::move(whole);
    const std::vector<std::size_t> keptOf = held > EarliestOccurrences::maximumPerWindow ? cut(calendars)
                                                                                         : std::vector<std::size_t>{};
    std::vector<CalendarEventList> lists;
    for (std::size_t index = 0; index < calendars.size(); ++index) {
        const auto found = made_.find(calendars[index].id);
        if (found == made_.end()) continue;
        // Both limits are counts from the start of the list, so the smaller one satisfies both.
        const std::size_t kept = keptOf.empty() ? found->second.handedOn
                                                : std::min(keptOf[index], found->second.handedOn);
        if (kept > 0) lists.push_back(found->second.held.first(kept));
    }
    return lists;
}

std::vector<std::size_t> EdsEventLists::cut(const std::vector<Calendar>& calendars) {
    // The starts of every calendar's occurrences, each calendar's after the ones before.
    std::vector<double> starts;
    std::vector<std::size_t> firstStart;
    for (const Calendar& calendar : calendars) {
        firstStart.push_back(starts.size());
        if (const auto found = made_.find(calendar.id); found != made_.end()) {
            std::transform(found->second.held.begin(), found->second.held.end(), std::back_inserter(starts), startOf);
        } else {
            calendar.occurrences->forEach(
                [&starts](const CalendarStoreEvent& event) { starts.push_back(startOf(event)); });
        }
    }
    firstStart.push_back(starts.size());
    if (starts.size() <= EarliestOccurrences::maximumPerWindow) return {};
    // A copy, since `nth_element` reorders it and the ranges in `firstStart` need `starts` as it
    // was filled.
    std::vector<double> ordered = starts;
    const auto last = ordered.begin() + static_cast<std::ptrdiff_t>(EarliestOccurrences::maximumPerWindow) - 1;
    std::nth_element(ordered.begin(), last, ordered.end());
    const double latest = *last;
    latestKept_ = WallInstant::fromSecondsSinceReferenceDate(latest);
    // How many of those that start at the latest start kept are kept.
    auto atLatest = static_cast<std::ptrdiff_t>(EarliestOccurrences::maximumPerWindow) -
                    std::count_if(starts.begin(), starts.end(), [latest](double start) { return start < latest; });
    // With a bound of 4 and two calendars starting at 1, 3, 3 and at 2, 3, 4, the latest kept is
    // 3; two start earlier, so `atLatest` is 2. The first calendar gets 1 + 2 = 3 and the second 1
    // + 0 = 1: ties go to the calendar that comes first.
    std::vector<std::size_t> keptOf;
    for (std::size_t index = 0; index < calendars.size(); ++index) {
        const auto begin = starts.begin() + static_cast<std::ptrdiff_t>(firstStart[index]);
        const auto end = starts.begin() + static_cast<std::ptrdiff_t>(firstStart[index + 1]);
        const auto before = std::count_if(begin, end, [latest](double start) { return start < latest; });
        const auto taken = std::min(std::count(begin, end, latest), atLatest);
        atLatest -= taken;
        keptOf.push_back(static_cast<std::size_t>(before + taken));
    }
    return keptOf;
}

}  // namespace nimbrel
