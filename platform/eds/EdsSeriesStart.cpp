#include "platform/eds/EdsSeriesStart.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/eds/EdsLibraries.h"
#include "platform/eds/EdsTime.h"

namespace nimbrel {

namespace {

constexpr std::int64_t edsSecondsPerDay = 86'400;
// Before the moment, beyond the event's length: more than a zone's offset from UTC and its shift.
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

GObjectPointer<ICalTime> edsPropertyTime(ICalComponent* object, ICalPropertyKind kind) {
    const GObjectPointer<ICalProperty> property{eds().i_cal_component_get_first_property(object, kind)};
    if (!property) return nullptr;
    return GObjectPointer<ICalTime>{kind == I_CAL_DTSTART_PROPERTY ? eds().i_cal_property_get_dtstart(property.get())
                                                                   : eds().i_cal_property_get_dtend(property.get())};
}

// Moves the property's time by whole seconds in its own fields, keeping its zone parameter.
void edsMoveProperty(ICalComponent* object, ICalPropertyKind kind, std::int64_t seconds) {
    const GObjectPointer<ICalProperty> property{eds().i_cal_component_get_first_property(object, kind)};
    if (!property) return;
    const GObjectPointer<ICalTime> time = edsPropertyTime(object, kind);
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

GObjectPointer<ICalComponent> seriesStartingNear(ICalComponent* object, WallInstant moment) {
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

    const GObjectPointer<ICalTime> start = edsPropertyTime(object, I_CAL_DTSTART_PROPERTY);
    if (!start || eds().i_cal_time_is_date(start.get())) return nullptr;
    const std::int64_t startSeconds = edsFieldSeconds(start.get());
    std::int64_t length = 0;
    if (const GObjectPointer<ICalTime> end = edsPropertyTime(object, I_CAL_DTEND_PROPERTY)) {
        length = std::max<std::int64_t>(0, edsFieldSeconds(end.get()) - startSeconds);
    }
    const std::int64_t ahead = timeOfWallInstant(moment) - startSeconds - length - edsSeriesMargin;
    std::int64_t periods = ahead > 0 ? ahead / period : 0;
    // A counted series keeps its last occurrence.
    if (count > 0) periods = std::min(periods, count - 1);
    if (periods <= 0) return nullptr;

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
