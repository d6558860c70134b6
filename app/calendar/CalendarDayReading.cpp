/*
 * Merges the occurrences of several calendar lists into one ordered walk and projects them in
 * slices, so that a long day need not be worked through in one call. The constructor settles the
 * order, readSlice() moves through it and gathers the places shown and planned, and upcoming() and
 * scheduleItems() turn those places into values. Both results cover only what has been read so
 * far, so they are complete once readSlice() has returned true.
 */
#include "app/calendar/CalendarDayReading.h"

#include <algorithm>
#include <utility>

namespace nimbrel {

namespace {

std::shared_ptr<const std::vector<CalendarDayReading::Place>> orderOf(const CalendarDayReading::Lists& lists) {
    auto order = std::make_shared<std::vector<CalendarDayReading::Place>>();
    // Places go in list by list, and the stable sort below keeps that sequence among equal dates.
    for (std::uint32_t list = 0; list < lists.size(); ++list) {
        for (std::uint32_t index = 0; index < lists[list]->events().size(); ++index) {
            order->push_back({list, index});
        }
    }
    const auto earlier = [&lists](CalendarDayReading::Place one, CalendarDayReading::Place other) {
        const CalendarStoreEvent& a = lists[one.list]->events()[one.index];
        const CalendarStoreEvent& b = lists[other.list]->events()[other.index];
        if (a.startDate.secondsSinceReferenceDate != b.startDate.secondsSinceReferenceDate) {
            return a.startDate.secondsSinceReferenceDate < b.startDate.secondsSinceReferenceDate;
        }
        return a.endDate.secondsSinceReferenceDate < b.endDate.secondsSinceReferenceDate;
    };
    // One list, or lists one after another (a large calendar's), cost no sort.
    if (!std::is_sorted(order->begin(), order->end(), earlier)) std::stable_sort(order->begin(), order->end(), earlier);
    return order;
}

}  // namespace

// lists_ is declared before order_ and so is initialised first; the order must be built from the
// member, as the parameter has been moved from.
CalendarDayReading::CalendarDayReading(Lists lists, Date now, Date endOfToday, const CalendarDayReading* before)
    : lists_(std::move(lists)),
      now_(now),
      endOfToday_(endOfToday),
      order_(before != nullptr && before->lists_ == lists_ ? before->order_ : orderOf(lists_)) {}

bool CalendarDayReading::readSlice(std::size_t slice) {
    std::size_t projected = 0;
    // The budget counts new projections, not occurrences looked at, so one call may pass over many
    // ended or already projected ones. A slice of 0 makes no progress.
    for (; read_ < order_->size() && projected < slice; ++read_) {
        const Place place = (*order_)[read_];
        CalendarProjectedList& list = *lists_[place.list];
        const CalendarStoreEvent& event = list.events()[place.index];
        // An event ending exactly at now counts as ended; the negated test also skips an end that
        // is not a number.
        if (!(event.endDate.secondsSinceReferenceDate > now_.secondsSinceReferenceDate)) continue;
        const std::size_t made = list.made();
        if (event.startDate.secondsSinceReferenceDate < endOfToday_.secondsSinceReferenceDate) {
            list.projection(place.index);
            shown_.push_back(place);
        }
        if (!event.isAllDay) {
            list.scheduleItem(place.index);
            planned_.push_back(place);
        }
        // An occurrence both shown and planned uses up one unit of the slice, not two.
        if (list.made() != made) ++projected;
    }
    return read_ == order_->size();
}

CalendarContentList CalendarDayReading::upcoming() const {
    std::vector<const CalendarContent*> contents;
    contents.reserve(shown_.size());
    for (const Place place : shown_)
        contents.push_back(&projection(place));
    // The result takes its own shared hold on the lists, because the pointers lead into
    // projections that the lists keep.
    return {std::make_shared<const Lists>(lists_), std::move(contents)};
}

std::vector<CalendarScheduleItem> CalendarDayReading::scheduleItems() const {
    std::vector<CalendarScheduleItem> items;
    items.reserve(planned_.size());
    for (const Place place : planned_)
        items.push_back(lists_[place.list]->scheduleItem(place.index));
    return items;
}

}  // namespace nimbrel
