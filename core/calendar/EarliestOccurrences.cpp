/*
 * Gathers occurrences in bounded memory by appending them unsorted and cutting the buffer back
 * when it reaches twice the bound. Each cut sets a cutoff, and later offers starting at or after
 * it are refused on arrival. Ordering waits until the result is taken, which empties the buffer.
 */
#include "core/calendar/EarliestOccurrences.h"

#include <algorithm>
#include <utility>

namespace nimbrel {

void EarliestOccurrences::add(CalendarStoreEvent occurrence) {
    if (!admits(occurrence.startDate)) return;
    held_.push_back(std::move(occurrence));
    // Trimmed at twice the bound, so that each occurrence is compared a constant number of times.
    if (held_.size() >= 2 * maximumPerWindow) trim();
}

void EarliestOccurrences::add(std::vector<CalendarStoreEvent> occurrences) {
    for (CalendarStoreEvent& occurrence : occurrences) {
        add(std::move(occurrence));
    }
}

std::vector<CalendarStoreEvent> EarliestOccurrences::take() && {
    // Up to 19,999 may be held here, as adding trims only at 20,000.
    trim();
    std::stable_sort(held_.begin(), held_.end(), [](const CalendarStoreEvent& a, const CalendarStoreEvent& b) {
        if (a.startDate.secondsSinceReferenceDate != b.startDate.secondsSinceReferenceDate) {
            return a.startDate.secondsSinceReferenceDate < b.startDate.secondsSinceReferenceDate;
        }
        return a.endDate.secondsSinceReferenceDate < b.endDate.secondsSinceReferenceDate;
    });
    return std::move(held_);
}

void EarliestOccurrences::trim() {
    if (held_.size() <= maximumPerWindow) return;
    const auto byStart = [](const CalendarStoreEvent& a, const CalendarStoreEvent& b) {
        return a.startDate.secondsSinceReferenceDate < b.startDate.secondsSinceReferenceDate;
    };
    const auto last = held_.begin() + static_cast<std::ptrdiff_t>(maximumPerWindow) - 1;
    // Puts the 10,000th by start at `last` with no later start before it, without a full sort.
    std::nth_element(held_.begin(), last, held_.end(), byStart);
    held_.erase(last + 1, held_.end());
    // Erasing behind `last` leaves it valid, and its start is the latest one kept.
    latestKept_ = last->startDate.secondsSinceReferenceDate;
}

}  // namespace nimbrel
