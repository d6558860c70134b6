#include "platform/eds/EdsEventOccurrences.h"

#include <algorithm>

#include "core/calendar/EarliestOccurrences.h"
#include "core/text/OutsideText.h"
#include "platform/eds/EdsLibraries.h"
#include "platform/eds/EdsSeriesStart.h"
#include "platform/eds/EdsTime.h"
#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

namespace {

std::optional<std::string> edsOptionalText(const char* text) {
    if (text == nullptr) return std::nullopt;
    return std::string(text);
}

std::string edsOwnedText(gchar* text) {
    std::string copy = text ? text : "";
    g_free(text);
    return copy;
}

// Another program's text, as long as the program keeps such text.
std::optional<std::string> edsBoundedText(const char* text) {
    if (text == nullptr) return std::nullopt;
    return OutsideText::bounded(text);
}

WallInstant edsInstantOf(ICalTime* time, ICalTimezone* localZone) {
    ICalTimezone* zone = eds().i_cal_time_is_date(time) ? nullptr : eds().i_cal_time_get_timezone(time);
    if (eds().i_cal_time_is_utc(time)) zone = eds().i_cal_timezone_get_utc_timezone();
    return wallInstantOfTime(eds().i_cal_time_as_timet_with_zone(time, zone ? zone : localZone));
}

// The object's own texts, as each of its occurrences carries them.
CalendarStoreEvent edsDescribed(ICalComponent* object, const EdsEventWindow& window) {
    CalendarStoreEvent described{
        .eventIdentifier = edsOptionalText(eds().i_cal_component_get_uid(object)),
        .title = edsBoundedText(eds().i_cal_component_get_summary(object)),
        .location = edsBoundedText(eds().i_cal_component_get_location(object)),
        .notes = edsBoundedText(eds().i_cal_component_get_description(object)),
        .calendarID = window.calendarID,
    };
    described.calendarItemIdentifier = described.eventIdentifier;
    if (GObjectPointer<ICalProperty> url{eds().i_cal_component_get_first_property(object, I_CAL_URL_PROPERTY)}) {
        // A link cut short would lead elsewhere: one longer than such text is left out.
        described.url = edsOptionalText(eds().i_cal_property_get_url(url.get()));
        if (described.url && described.url->size() > OutsideText::maximumLength) described.url.reset();
    }
    return described;
}

struct EdsExpansion {
    const EdsEventWindow* window;
    ICalComponent* object;
    // The object's own texts, read once at its first occurrence kept: an object with none kept (the view
    // reaches beyond the window, a full calendar reads no later start) costs no text.
    std::optional<CalendarStoreEvent> described;
    EdsObjectOccurrences* found;
    // Occurrences that start later are not read.
    std::optional<WallInstant> latestStart;
    // The start of the last occurrence kept.
    WallInstant lastStart{};
};

gboolean edsAddOccurrence(ICalComponent*, ICalTime* start, ICalTime* end, gpointer data, GCancellable*, GError**) {
    auto& expansion = *static_cast<EdsExpansion*>(data);
    const WallInstant ends = edsInstantOf(end, expansion.window->localZone);
    if (!(expansion.window->from < ends)) return TRUE;
    // The occurrences come in order of their starts: the rest of them would not be kept.
    EdsObjectOccurrences& found = *expansion.found;
    if (found.events.size() == EarliestOccurrences::maximumPerEvent) {
        found.cutAt = expansion.lastStart;
        return FALSE;
    }
    const WallInstant starts = edsInstantOf(start, expansion.window->localZone);
    if (expansion.latestStart && *expansion.latestStart < starts) {
        found.startsLater = true;
        found.laterStart = starts;
        return FALSE;
    }
    expansion.lastStart = starts;
    if (!expansion.described) expansion.described = edsDescribed(expansion.object, *expansion.window);
    CalendarStoreEvent occurrence = *expansion.described;
    occurrence.startDate = dateOfWallInstant(starts);
    occurrence.endDate = dateOfWallInstant(ends);
    occurrence.isAllDay = eds().i_cal_time_is_date(start) != 0;
    found.events.push_back(std::move(occurrence));
    return TRUE;
}

// The start of the occurrence a changed occurrence stands in for: its RECURRENCE-ID, in the zone it names.
std::optional<Date> edsReplacedStart(ICalComponent* object, const EdsEventWindow& window) {
    const GObjectPointer<ICalProperty> property{
        eds().i_cal_component_get_first_property(object, I_CAL_RECURRENCEID_PROPERTY)};
    const GObjectPointer<ICalTime> time{property ? eds().i_cal_property_get_recurrenceid(property.get()) : nullptr};
    if (!time || eds().i_cal_time_is_null_time(time.get())) return std::nullopt;
    ICalTimezone* zone = window.zoneOf(property.get(), time.get());
    return dateOfWallInstant(
        wallInstantOfTime(eds().i_cal_time_as_timet_with_zone(time.get(), zone ? zone : window.localZone)));
}

// The time of a DTSTART, DTEND or RDATE property; null for an RDATE that names a period.
GObjectPointer<ICalTime> edsTimeOf(ICalProperty* property, ICalPropertyKind kind) {
    if (kind == I_CAL_DTSTART_PROPERTY) return GObjectPointer<ICalTime>{eds().i_cal_property_get_dtstart(property)};
    if (kind == I_CAL_DTEND_PROPERTY) return GObjectPointer<ICalTime>{eds().i_cal_property_get_dtend(property)};
    const GObjectPointer<ICalDatetimeperiod> date{eds().i_cal_property_get_rdate(property)};
    return GObjectPointer<ICalTime>{date ? eds().i_cal_datetimeperiod_get_time(date.get()) : nullptr};
}

// Whether the store may place one of the object's times otherwise than the program: UTC, and a zone that the
// window names, it reads alike; a date, a floating time, a zone the window cannot name or an extra date of
// a period (whose start is not read here) it reads in a zone of its own.
bool edsZoneless(ICalComponent* object, const EdsEventWindow& window) {
    for (const ICalPropertyKind kind : {I_CAL_DTSTART_PROPERTY, I_CAL_DTEND_PROPERTY, I_CAL_RDATE_PROPERTY}) {
        for (GObjectPointer<ICalProperty> property{eds().i_cal_component_get_first_property(object, kind)}; property;
             property.reset(eds().i_cal_component_get_next_property(object, kind))) {
            const GObjectPointer<ICalTime> time = edsTimeOf(property.get(), kind);
            if (!time || eds().i_cal_time_is_null_time(time.get())) {
                if (kind == I_CAL_RDATE_PROPERTY) return true;
                continue;
            }
            if (eds().i_cal_time_is_utc(time.get())) continue;
            if (eds().i_cal_time_is_date(time.get())) return true;
            const GObjectPointer<ICalParameter> name{
                eds().i_cal_property_get_first_parameter(property.get(), I_CAL_TZID_PARAMETER)};
            if (!name || window.zoneOf(property.get(), time.get()) == nullptr) return true;
        }
    }
    return false;
}

// A series: a rule, or extra dates.
bool edsRepeats(ICalComponent* object) {
    const GObjectPointer<ICalProperty> rule{eds().i_cal_component_get_first_property(object, I_CAL_RRULE_PROPERTY)};
    const GObjectPointer<ICalProperty> extra{eds().i_cal_component_get_first_property(object, I_CAL_RDATE_PROPERTY)};
    return rule || extra;
}

}  // namespace

std::string objectRecurrenceKey(ICalComponent* object) {
    return edsOwnedText(eds().e_cal_util_component_get_recurid_as_string(object));
}

EdsObjectOccurrences objectOccurrences(ICalComponent* object, const EdsEventWindow& window,
                                       std::optional<WallInstant> latestStart) {
    EdsObjectOccurrences found;
    if (eds().e_cal_util_component_is_instance(object)) found.replaces = edsReplacedStart(object, window);
    found.zoneless = edsZoneless(object, window);
    EdsExpansion expansion{.window = &window,
                           .object = object,
                           .described = std::nullopt,
                           .found = &found,
                           .latestStart = latestStart};
    // The generator works out every occurrence of the span it is given before the callback can stop it: a
    // series is given only the span whose occurrences may be kept, those that end after `window.from` and
    // start by the latest start (the store's starts are whole seconds). A single event is given the window,
    // so that an occurrence after the latest start is known, and so is a series the store places by a zone
    // of its own (commonly all-day dates, few in a window): whether one of its occurrences was left out
    // decides how far the store is asked for what was.
    const bool shortened = latestStart && !found.zoneless && edsRepeats(object);
    found.startsLater = shortened;
    const WallInstant until = shortened ? std::min(window.end, *latestStart + Duration::seconds(1)) : window.end;
    const GObjectPointer<ICalTime> from{eds().i_cal_time_new_from_timet_with_zone(
        timeOfWallInstant(window.from), 0, eds().i_cal_timezone_get_utc_timezone())};
    const GObjectPointer<ICalTime> to{eds().i_cal_time_new_from_timet_with_zone(
        timeOfWallInstant(until), 0, eds().i_cal_timezone_get_utc_timezone())};
    // A dense series of long ago is expanded from near the window, not from its first occurrence.
    const GObjectPointer<ICalComponent> near = seriesStartingNear(object, window);
    eds().e_cal_recur_generate_instances_sync(near ? near.get() : object, from.get(), to.get(), edsAddOccurrence,
                                              &expansion, edsWindowZoneNamed, const_cast<EdsEventWindow*>(&window),
                                              window.localZone, nullptr, nullptr);
    return found;
}

}  // namespace nimbrel
