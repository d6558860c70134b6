/*
 * Keeps an ordered, unchanging list of calendar events as pointers, together with an owner that
 * keeps the pointed-to events alive. The public constructors sort the pointers and leave the
 * events in place, while filtering picks from pointers already in order and passes the same owner
 * on. An empty list has a null shared_, which the iterators and the comparison rely on.
 */
#include "core/events/CalendarContentList.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nimbrel {
namespace {

// Numbers in their order, then what is not a number, as equals: an order of any two dates (-1, 0 or 1).
int compared(double a, double b) {
    // With plain < a NaN would seem equal to every number, which breaks the ordering that the sort
    // requires.
    const bool aMissing = std::isnan(a);
    const bool bMissing = std::isnan(b);
    // NaN against 5.0 gives 1 - 0 = 1, so it goes last; two NaNs give 0.
    if (aMissing || bMissing) return static_cast<int>(aMissing) - static_cast<int>(bMissing);
    return a < b ? -1 : a > b ? 1 : 0;
}

bool earlier(const CalendarContent* a, const CalendarContent* b) {
    const int byStart = compared(a->startDate.secondsSinceReferenceDate, b->startDate.secondsSinceReferenceDate);
    if (byStart != 0) return byStart < 0;
    return compared(a->endDate.secondsSinceReferenceDate, b->endDate.secondsSinceReferenceDate) < 0;
}

std::vector<const CalendarContent*> inOrder(std::vector<const CalendarContent*> events) {
    // The calendar source's day comes in order: it costs no sort.
    if (!std::is_sorted(events.begin(), events.end(), earlier)) std::stable_sort(events.begin(), events.end(), earlier);
    return events;
}

std::vector<const CalendarContent*> addresses(const std::vector<CalendarContent>& events) {
    std::vector<const CalendarContent*> pointers;
    pointers.reserve(events.size());
    // Taken by reference, because a copy's address would dangle after each step.
    for (const CalendarContent& event : events)
        pointers.push_back(&event);
    return pointers;
}

// What an empty list's iterators walk.
const std::vector<const CalendarContent*>& noEvents() {
    // One static vector serves both begin() and end(), since only iterators of the same container
    // may be compared.
    static const std::vector<const CalendarContent*> none;
    return none;
}

}  // namespace

CalendarContentList::CalendarContentList(std::vector<CalendarContent> events) {
    if (events.empty()) return;
    auto owner = std::make_shared<const std::vector<CalendarContent>>(std::move(events));
    // Addresses are taken once the events sit in their final vector; moving the owner afterwards
    // does not move them.
    std::vector<const CalendarContent*> pointers = addresses(*owner);
    shared_ = std::make_shared<const Shared>(Shared{std::move(owner), inOrder(std::move(pointers))});
}

CalendarContentList::CalendarContentList(std::initializer_list<CalendarContent> events)
    : CalendarContentList(std::vector<CalendarContent>(events)) {}

CalendarContentList::CalendarContentList(std::shared_ptr<const void> owner,
                                         std::vector<const CalendarContent*> events) {
    if (events.empty()) return;
    shared_ = std::make_shared<const Shared>(Shared{std::move(owner), inOrder(std::move(events))});
}

CalendarContentList::Iterator CalendarContentList::begin() const {
    return Iterator(shared_ ? shared_->events.begin() : noEvents().begin());
}

CalendarContentList::Iterator CalendarContentList::end() const {
    return Iterator(shared_ ? shared_->events.end() : noEvents().end());
}

CalendarContentList CalendarContentList::filtered(const std::function<bool(const CalendarContent&)>& keep) const {
    if (!shared_) return {};
    std::vector<const CalendarContent*> kept;
    std::copy_if(shared_->events.begin(), shared_->events.end(), std::back_inserter(kept),
                 [&keep](const CalendarContent* event) { return keep(*event); });
    // Returning the same shared block lets a later comparison with this list end at the pointer
    // check.
    if (kept.size() == shared_->events.size()) return *this;
    if (kept.empty()) return {};
    // copy_if keeps the order, so this constructor can skip sorting.
    return CalendarContentList(std::make_shared<const Shared>(Shared{shared_->owner, std::move(kept)}));
}

bool CalendarContentList::operator==(const CalendarContentList& other) const {
    if (shared_ == other.shared_) return true;
    // Past this line neither shared_ is null: two nulls matched above, and a null against a filled
    // list differs in size.
    if (size() != other.size()) return false;
    // The address check also makes a shared event with a NaN date equal to itself, which *a == *b
    // would deny.
    return std::equal(shared_->events.begin(), shared_->events.end(), other.shared_->events.begin(),
                      [](const CalendarContent* a, const CalendarContent* b) { return a == b || *a == *b; });
}

}  // namespace nimbrel
