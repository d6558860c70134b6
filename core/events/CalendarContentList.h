#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

#include "core/events/CalendarContent.h"

namespace nimbrel {

// Calendar events in order of their starts, then their ends (events equal in both keep the order they were
// given in; those whose start or end is not a number come last). A list never changes once made, and its
// copies and the lists filtered from it share its events: handing one on, as the calendar hub does to every
// page at each change, copies no event.
class CalendarContentList {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CalendarContent;
        using difference_type = std::ptrdiff_t;
        using pointer = const CalendarContent*;
        using reference = const CalendarContent&;

        Iterator() = default;
        explicit Iterator(std::vector<const CalendarContent*>::const_iterator at) : at_(at) {}

        reference operator*() const { return **at_; }
        pointer operator->() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) { return Iterator(at_++); }
        bool operator==(const Iterator&) const = default;

    private:
        std::vector<const CalendarContent*>::const_iterator at_{};
    };

    CalendarContentList() = default;
    // The events, put in order. Explicit, so that each place that hands its events over says whether it
    // copies or moves them.
    explicit CalendarContentList(std::vector<CalendarContent> events);
    CalendarContentList(std::initializer_list<CalendarContent> events);
    // Events that `owner` keeps where they are for as long as it lives, put in order.
    CalendarContentList(std::shared_ptr<const void> owner, std::vector<const CalendarContent*> events);

    std::size_t size() const { return shared_ ? shared_->events.size() : 0; }
    bool empty() const { return size() == 0; }
    const CalendarContent& operator[](std::size_t index) const { return *shared_->events[index]; }
    const CalendarContent& front() const { return (*this)[0]; }
    Iterator begin() const;
    Iterator end() const;

    // Those of its events that `keep` holds, in its order, sharing its events.
    CalendarContentList filtered(const std::function<bool(const CalendarContent&)>& keep) const;

    // The same events one by one (CalendarContent's equality); lists that share their events compare without
    // looking into them.
    bool operator==(const CalendarContentList& other) const;

private:
    struct Shared {
        std::shared_ptr<const void> owner;
        std::vector<const CalendarContent*> events;
    };

    // In order already.
    explicit CalendarContentList(std::shared_ptr<const Shared> shared) : shared_(std::move(shared)) {}

    std::shared_ptr<const Shared> shared_;
};

}  // namespace nimbrel
