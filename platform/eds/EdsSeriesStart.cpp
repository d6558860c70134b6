#include "platform/eds/EdsSeriesStart.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/eds/EdsLibraries.h"
#include "platform/eds/EdsTime.h"

namespace nimbrel {

namespace {

constexpr std::int64_t edsSecondsPerDay = 86'400;
// Before the moment read from, beyond the event's length; and before a series' start, more than a zone's
// offset from UTC, within which the zone must not have changed its clocks.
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

// Whether the time (its fields, in the zone's frame) lies two days or more before `since`.
bool edsLongBefore(ICalTime* time, std::int64_t since) {
    return time != nullptr && !eds().i_cal_time_is_null_time(time) && edsFieldSeconds(time) <= since - edsSeriesMargin;
}

// The last moment at which an observance of a zone's definition starts by `property`: its DTSTART, an extra
// date (RDATE), or the end of its rule (RRULE; a null time for one without an end).
GObjectPointer<ICalTime> edsLastStart(ICalProperty* property, ICalPropertyKind kind) {
    if (kind == I_CAL_DTSTART_PROPERTY) return edsPropertyTime(property, kind);
    if (kind == I_CAL_RDATE_PROPERTY) {
        const GObjectPointer<ICalDatetimeperiod> date{eds().i_cal_property_get_rdate(property)};
        return GObjectPointer<ICalTime>{date ? eds().i_cal_datetimeperiod_get_time(date.get()) : nullptr};
    }
    const GObjectPointer<ICalRecurrence> rule{eds().i_cal_property_get_rrule(property)};
    return GObjectPointer<ICalTime>{rule ? eds().i_cal_recurrence_get_until(rule.get()) : nullptr};
}

// Whether the zone's offset from UTC has stayed the same since `since` (seconds since 1970): UTC, or a
// zone each of whose observances (the offsets it takes on) last started two days or more before.
bool edsOneOffsetSince(ICalTimezone* zone, std::int64_t since) {
    if (zone == eds().i_cal_timezone_get_utc_timezone()) return true;
    const GObjectPointer<ICalComponent> definition{eds().i_cal_timezone_get_component(zone)};
    if (!definition) return false;
    for (GObjectPointer<ICalComponent> observance{
             eds().i_cal_component_get_first_component(definition.get(), I_CAL_ANY_COMPONENT)};
         observance;
         observance.reset(eds().i_cal_component_get_next_component(definition.get(), I_CAL_ANY_COMPONENT))) {
        for (const ICalPropertyKind kind : {I_CAL_DTSTART_PROPERTY, I_CAL_RDATE_PROPERTY, I_CAL_RRULE_PROPERTY}) {
            for (GObjectPointer<ICalProperty> property{
                     eds().i_cal_component_get_first_property(observance.get(), kind)};
                 property; property.reset(eds().i_cal_component_get_next_property(observance.get(), kind))) {
                if (!edsLongBefore(edsLastStart(property.get(), kind).get(), since)) return false;
            }
        }
    }
    return true;
}

// The seconds since 1970 of the object's DTSTART or DTEND time, when the window reads it in a zone that has
// kept one offset since `since` (the time itself for a DTSTART); none for a date or a time in another zone.
std::optional<std::int64_t> edsSteadyTime(ICalComponent* object, ICalPropertyKind kind, const EdsEventWindow& window,
                                          std::optional<std::int64_t> since) {
    const GObjectPointer<ICalProperty> property{eds().i_cal_component_get_first_property(object, kind)};
    const GObjectPointer<ICalTime> time = property ? edsPropertyTime(property.get(), kind) : nullptr;
    if (!time || eds().i_cal_time_is_date(time.get())) return std::nullopt;
    ICalTimezone* zone = window.zoneOf(property.get(), time.get());
    if (zone == nullptr) return std::nullopt;
    const std::int64_t seconds = eds().i_cal_time_as_timet_with_zone(time.get(), zone);
    if (!edsOneOffsetSince(zone, since.value_or(seconds))) return std::nullopt;
    return seconds;
}

// The length of the series' occurrences, by its DTEND or its DURATION (0 with neither); none when its end
// is not a steady time.
std::optional<std::int64_t> edsSteadyLength(ICalComponent* object, const EdsEventWindow& window, std::int64_t start) {
    if (const GObjectPointer<ICalProperty> end{
            eds().i_cal_component_get_first_property(object, I_CAL_DTEND_PROPERTY)}) {
        const std::optional<std::int64_t> ends = edsSteadyTime(object, I_CAL_DTEND_PROPERTY, window, start);
        if (!ends) return std::nullopt;
        return std::max<std::int64_t>(0, *ends - start);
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
    if (period == 0 || (count > 0 && edsHasByParts(rule.get()))) return nullptr;

    const std::optional<std::int64_t> start = edsSteadyTime(object, I_CAL_DTSTART_PROPERTY, window, std::nullopt);
    if (!start) return nullptr;
    const std::optional<std::int64_t> length = edsSteadyLength(object, window, *start);
    if (!length) return nullptr;
    const std::int64_t ahead = timeOfWallInstant(window.from) - *start - *length - edsSeriesMargin;
    std::int64_t periods = ahead > 0 ? ahead / period : 0;
    // A counted series keeps its last occurrence.
    if (count > 0) periods = std::min(periods, count - 1);
    if (periods <= 0) return nullptr;

    // In a zone of one offset its fields move as its moments do.
    GObjectPointer<ICalComponent> moved{eds().i_cal_component_clone(object)};
    edsMoveProperty(moved.get(), I_CAL_DTSTART_PROPERTY, periods * period);
    edsMoveProperty(moved.get(), I_CAL_DTEND_PROPERTY, periods * period);
    if (count > 0) {
        eds().i_cal_recurrence_set_count(rule.get(), static_cast<gint>(count - periods));
        const GObjectPointer<ICalProperty> movedRule{
            eds().i_cal_component_get_first_property(moved.get(), I_CAL_RRULE_PROPERTY)};
        if (movedRule) eds().i_cal_property_set_rrule(movedRule.get(), rule.get());
    }
    return moved;
}

}  // namespace nimbrel
