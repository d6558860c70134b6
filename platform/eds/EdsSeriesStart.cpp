#include "platform/eds/EdsSeriesStart.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string_view>

#include "platform/eds/EdsLibraries.h"
#include "platform/eds/EdsTime.h"

namespace nimbrel {

namespace {

constexpr std::int64_t edsSecondsPerDay = 86'400;
// Before the moment read from, beyond the event's length; and before a series' start, more than a zone's
// offset from UTC, from which the zone's clock changes count.
constexpr std::int64_t edsSeriesMargin = 2 * edsSecondsPerDay;

// The seconds between two occurrences of a rule that steps by seconds, minutes or hours; 0 for others.
std::int64_t edsPeriodSeconds(ICalRecurrence* rule) {
    std::int64_t unit = 0;
    switch (eds().i_cal_recurrence_get_freq(rule)) {
    case I_CAL_SECONDLY_RECURRENCE:
        unit = 1;
        break;
    case I_CAL_MINUTELY_RECURRENCE:
        unit = 60;
        break;
    case I_CAL_HOURLY_RECURRENCE:
        unit = 3'600;
        break;
    default:
        return 0;
    }
    return unit * std::max<std::int64_t>(1, eds().i_cal_recurrence_get_interval(rule));
}

bool edsHasByParts(ICalRecurrence* rule) {
    gchar* text = eds().i_cal_recurrence_to_string(rule);
    const bool has = text != nullptr && std::string_view(text).find("BY") != std::string_view::npos;
    g_free(text);
    return has;
}

// The time's fields read as UTC: the same frame for two times of one zone.
std::int64_t edsFieldSeconds(ICalTime* time) {
    return eds().i_cal_time_as_timet_with_zone(time, eds().i_cal_timezone_get_utc_timezone());
}

GObjectPointer<ICalTime> edsPropertyTime(ICalProperty* property, ICalPropertyKind kind) {
    return GObjectPointer<ICalTime>{kind == I_CAL_DTSTART_PROPERTY ? eds().i_cal_property_get_dtstart(property)
                                                                   : eds().i_cal_property_get_dtend(property)};
}

// The seconds of a property of the kind, read as `read` reads it; 0 without one.
template <typename Read>
std::int64_t edsOffsetOf(ICalComponent* observance, ICalPropertyKind kind, Read read) {
    const GObjectPointer<ICalProperty> property{eds().i_cal_component_get_first_property(observance, kind)};
    return property ? read(property.get()) : 0;
}

// Whether the observance (one offset a zone's definition takes on) may take effect between `since` and
// `until` (seconds since 1970, its times' fields read as UTC): at its DTSTART or an extra date (RDATE), or
// anywhere from its DTSTART to the end of its rule (RRULE; for ever without an end).
bool edsTakesEffectWithin(ICalComponent* observance, std::int64_t since, std::int64_t until) {
    const auto within = [&](ICalTime* time) {
        return time != nullptr && !eds().i_cal_time_is_null_time(time) && since <= edsFieldSeconds(time) &&
               edsFieldSeconds(time) <= until;
    };
    const GObjectPointer<ICalProperty> start{
        eds().i_cal_component_get_first_property(observance, I_CAL_DTSTART_PROPERTY)};
    const GObjectPointer<ICalTime> first = start ? edsPropertyTime(start.get(), I_CAL_DTSTART_PROPERTY) : nullptr;
    if (within(first.get())) return true;
    for (GObjectPointer<ICalProperty> extra{eds().i_cal_component_get_first_property(observance, I_CAL_RDATE_PROPERTY)};
         extra; extra.reset(eds().i_cal_component_get_next_property(observance, I_CAL_RDATE_PROPERTY))) {
        const GObjectPointer<ICalDatetimeperiod> date{eds().i_cal_property_get_rdate(extra.get())};
        const GObjectPointer<ICalTime> time{date ? eds().i_cal_datetimeperiod_get_time(date.get()) : nullptr};
        if (within(time.get())) return true;
    }
    const GObjectPointer<ICalProperty> ruleProperty{
        eds().i_cal_component_get_first_property(observance, I_CAL_RRULE_PROPERTY)};
    if (!ruleProperty) return false;
    const GObjectPointer<ICalRecurrence> rule{eds().i_cal_property_get_rrule(ruleProperty.get())};
    const GObjectPointer<ICalTime> last{rule ? eds().i_cal_recurrence_get_until(rule.get()) : nullptr};
    const bool endless = !last || eds().i_cal_time_is_null_time(last.get());
    return (!first || edsFieldSeconds(first.get()) <= until) && (endless || since <= edsFieldSeconds(last.get()));
}

// How the zone's offset from UTC may change between `since` and `until` (seconds since 1970): the
// greatest common divisor of the changes its observances that may take effect then make, in seconds; 0
// while it keeps one offset (UTC, a zone whose clocks last changed before, or one whose definition marks a
// moment at which its offset stays the same). None when its definition cannot be read.
std::optional<std::int64_t> edsOffsetChanges(ICalTimezone* zone, std::int64_t since, std::int64_t until) {
    if (zone == eds().i_cal_timezone_get_utc_timezone()) return 0;
    const GObjectPointer<ICalComponent> definition{eds().i_cal_timezone_get_component(zone)};
    if (!definition) return std::nullopt;
    std::int64_t changes = 0;
    for (GObjectPointer<ICalComponent> observance{
             eds().i_cal_component_get_first_component(definition.get(), I_CAL_ANY_COMPONENT)};
         observance;
         observance.reset(eds().i_cal_component_get_next_component(definition.get(), I_CAL_ANY_COMPONENT))) {
        if (!edsTakesEffectWithin(observance.get(), since, until)) continue;
        const std::int64_t from =
            edsOffsetOf(observance.get(), I_CAL_TZOFFSETFROM_PROPERTY,
                        [](ICalProperty* property) { return eds().i_cal_property_get_tzoffsetfrom(property); });
        const std::int64_t to = edsOffsetOf(observance.get(), I_CAL_TZOFFSETTO_PROPERTY, [](ICalProperty* property) {
            return eds().i_cal_property_get_tzoffsetto(property);
        });
        changes = std::gcd(changes, to - from);
    }
    return changes;
}

// A time of the object's DTSTART or DTEND: its seconds since 1970, and the zone the window reads it in.
struct EdsSeriesTime {
    std::int64_t seconds;
    ICalTimezone* zone;
};

// The object's DTSTART or DTEND time as the window reads it; none for a date, or a zone it does not know.
std::optional<EdsSeriesTime> edsSeriesTime(ICalComponent* object, ICalPropertyKind kind, const EdsEventWindow& window) {
    const GObjectPointer<ICalProperty> property{eds().i_cal_component_get_first_property(object, kind)};
    const GObjectPointer<ICalTime> time = property ? edsPropertyTime(property.get(), kind) : nullptr;
    if (!time || eds().i_cal_time_is_date(time.get())) return std::nullopt;
    ICalTimezone* zone = window.zoneOf(property.get(), time.get());
    if (zone == nullptr) return std::nullopt;
    return EdsSeriesTime{eds().i_cal_time_as_timet_with_zone(time.get(), zone), zone};
}

// The length of the series' occurrences in seconds, by its DTEND or its DURATION (0 with neither); none when
// its end is a date or in a zone the window does not know.
std::optional<std::int64_t> edsSeriesLength(ICalComponent* object, const EdsEventWindow& window, std::int64_t start) {
    if (const GObjectPointer<ICalProperty> end{
            eds().i_cal_component_get_first_property(object, I_CAL_DTEND_PROPERTY)}) {
        const std::optional<EdsSeriesTime> ends = edsSeriesTime(object, I_CAL_DTEND_PROPERTY, window);
        if (!ends) return std::nullopt;
        return std::max<std::int64_t>(0, ends->seconds - start);
    }
    const GObjectPointer<ICalProperty> lasting{
        eds().i_cal_component_get_first_property(object, I_CAL_DURATION_PROPERTY)};
    const GObjectPointer<ICalDuration> duration{lasting ? eds().i_cal_property_get_duration(lasting.get()) : nullptr};
    return duration ? std::max<std::int64_t>(0, eds().i_cal_duration_as_int(duration.get())) : 0;
}

// Moves the property's time by whole seconds in its own fields, keeping its zone parameter.
void edsMoveProperty(ICalComponent* object, ICalPropertyKind kind, std::int64_t seconds) {
    const GObjectPointer<ICalProperty> property{eds().i_cal_component_get_first_property(object, kind)};
    if (!property) return;
    const GObjectPointer<ICalTime> time = edsPropertyTime(property.get(), kind);
    if (!time) return;
    eds().i_cal_time_adjust(time.get(), static_cast<gint>(seconds / edsSecondsPerDay), 0, 0,
                            static_cast<gint>(seconds % edsSecondsPerDay));
    if (kind == I_CAL_DTSTART_PROPERTY) {
        eds().i_cal_property_set_dtstart(property.get(), time.get());
    } else {
        eds().i_cal_property_set_dtend(property.get(), time.get());
    }
}

}  // namespace

GObjectPointer<ICalComponent> seriesStartingNear(ICalComponent* object, const EdsEventWindow& window) {
    if (eds().e_cal_util_component_is_instance(object)) return nullptr;
    const GObjectPointer<ICalProperty> ruleProperty{
        eds().i_cal_component_get_first_property(object, I_CAL_RRULE_PROPERTY)};
    if (!ruleProperty) return nullptr;
    const GObjectPointer<ICalProperty> secondRule{
        eds().i_cal_component_get_next_property(object, I_CAL_RRULE_PROPERTY)};
    const GObjectPointer<ICalProperty> exceptionRule{
        eds().i_cal_component_get_first_property(object, I_CAL_EXRULE_PROPERTY)};
    if (secondRule || exceptionRule) return nullptr;
    const GObjectPointer<ICalRecurrence> rule{eds().i_cal_property_get_rrule(ruleProperty.get())};
    if (!rule) return nullptr;
    const std::int64_t period = edsPeriodSeconds(rule.get());
    const std::int64_t count = eds().i_cal_recurrence_get_count(rule.get());
    const bool narrowed = edsHasByParts(rule.get());
    if (period == 0 || (count > 0 && narrowed)) return nullptr;

    const std::optional<EdsSeriesTime> start = edsSeriesTime(object, I_CAL_DTSTART_PROPERTY, window);
    if (!start) return nullptr;
    const std::optional<std::int64_t> length = edsSeriesLength(object, window, start->seconds);
    if (!length) return nullptr;
    const std::int64_t from = timeOfWallInstant(window.from);
    const std::int64_t ahead = from - start->seconds - *length - edsSeriesMargin;
    std::int64_t periods = ahead > 0 ? ahead / period : 0;
    // A counted series keeps its last occurrence.
    if (count > 0) periods = std::min(periods, count - 1);
    if (periods <= 0) return nullptr;

    // How the clocks its times are read on changed from two days before it began to the moment read from.
    std::optional<std::int64_t> changes = edsOffsetChanges(start->zone, start->seconds - edsSeriesMargin, from);
    if (const std::optional<EdsSeriesTime> end = edsSeriesTime(object, I_CAL_DTEND_PROPERTY, window)) {
        const std::optional<std::int64_t> endChanges =
            edsOffsetChanges(end->zone, start->seconds - edsSeriesMargin, from);
        changes = changes && endChanges ? std::optional(std::gcd(*changes, *endChanges)) : std::nullopt;
    }
    // The generator carries each change into the series as it steps: the series keeps its place among its
    // periods only where each change is a whole number of them, and what a count or BY parts skip at a
    // change cannot be told from a later start.
    if (!changes || *changes % period != 0 || (*changes != 0 && (count > 0 || narrowed))) return nullptr;

    // A whole number of periods on in its own fields, where the generator's steps would have brought it.
    GObjectPointer<ICalComponent> moved{eds().i_cal_component_clone(object)};
    edsMoveProperty(moved.get(), I_CAL_DTSTART_PROPERTY, periods * period);
    edsMoveProperty(moved.get(), I_CAL_DTEND_PROPERTY, periods * period);
    if (count > 0) {
        eds().i_cal_recurrence_set_count(rule.get(), static_cast<gint>(count - periods));
        const GObjectPointer<ICalProperty> movedRule{
            eds().i_cal_component_get_first_property(moved.get(), I_CAL_RRULE_PROPERTY)};
        if (movedRule) eds().i_cal_property_set_rrule(movedRule.get(), rule.get());
    }
    // Its occurrences last as long there: not where its start or end lies on the other side of a change.
    const std::optional<EdsSeriesTime> movedStart = edsSeriesTime(moved.get(), I_CAL_DTSTART_PROPERTY, window);
    if (!movedStart || edsSeriesLength(moved.get(), window, movedStart->seconds) != length) return nullptr;
    return moved;
}

}  // namespace nimbrel
