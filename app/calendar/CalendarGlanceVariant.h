#pragma once

#include <optional>
#include <utility>
#include <variant>

#include "core/events/CalendarContent.h"

namespace nimbrel {

// Which of its four layouts a calendar glance draws.
struct CalendarGlanceVariant {
    // The date block alone, with the day's event dots when asked for and given the time to count from.
    struct Tile {
        bool showsIndicators = false;
        std::optional<Date> now{};

        bool operator==(const Tile&) const = default;
    };
    // The column that names a later day's event: its weekday and day, and a chip with its title.
    struct NextDay {
        CalendarContent event;

        bool operator==(const NextDay&) const = default;
    };
    // The date block, the next day's column when the upcoming event lies on a later day, and with its
    // body the leading event (or the empty day).
    struct Card {
        Date now;
        bool showsBody = true;

        bool operator==(const Card&) const = default;
    };
    // The two-line date mark of a notch wing, with an optional caption beside it.
    struct Wing {
        bool operator==(const Wing&) const = default;
    };

    std::variant<Tile, NextDay, Card, Wing> value;

    static CalendarGlanceVariant tile(bool showsIndicators, std::optional<Date> now) {
        return {Tile{showsIndicators, now}};
    }
    static CalendarGlanceVariant nextDay(CalendarContent event) { return {NextDay{std::move(event)}}; }
    static CalendarGlanceVariant card(Date now, bool showsBody) { return {Card{now, showsBody}}; }
    static CalendarGlanceVariant wing() { return {Wing{}}; }

    bool operator==(const CalendarGlanceVariant&) const = default;
};

}  // namespace nimbrel
