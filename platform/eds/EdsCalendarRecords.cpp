#include "platform/eds/EdsCalendarRecords.h"

#include <algorithm>
#include <string_view>

#include "core/text/OutsideText.h"
#include "platform/eds/EdsLibraries.h"
#include "platform/eds/EdsTime.h"

namespace nimbrel {

namespace {

// The store places all-day dates and times without a zone by a zone of its own (UTC, or one that some
// program's query named before), which lies up to 26 hours from the program's: its views are asked for
// that much more on each side of the window, and the occurrences are read in the window itself.
const Duration edsFloatingMargin = Duration::seconds(26 * 3600);

std::string edsTimeText(WallInstant instant) {
    gchar* text = eds().isodate_from_time_t(timeOfWallInstant(instant));
    std::string copy = edsText(text);
    g_free(text);
    return copy;
}

std::string edsOccurrenceQuery(WallInstant start, WallInstant end) {
    return "(occur-in-time-range? (make-time \"" + edsTimeText(start) + "\") (make-time \"" + edsTimeText(end) + "\"))";
}

// A date of an all-day event is its day in `dayZone`; a time is written in UTC.
ICalTime* edsTimeOf(Date date, bool isAllDay, ICalTimezone* dayZone) {
    ICalTimezone* zone = isAllDay ? dayZone : eds().i_cal_timezone_get_utc_timezone();
    const WallInstant instant = WallInstant::fromSecondsSinceReferenceDate(date.secondsSinceReferenceDate)
                                    .value_or(WallInstant::referenceDate());
    return eds().i_cal_time_new_from_timet_with_zone(timeOfWallInstant(instant), isAllDay ? 1 : 0, zone);
}

// A zone's name as the time-zone database writes it (the store's library reads the zone from the file of
// that name).
bool edsIsZoneName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '_' ||
               c == '-' || c == '+';
    });
}

}  // namespace

std::string edsText(const char* text) {
    return text ? std::string(text) : std::string();
}

std::string edsEventQuery(WallInstant start, WallInstant end) {
    return edsOccurrenceQuery(start - edsFloatingMargin, end + edsFloatingMargin);
}

// The margin before `start` stays: what starts exactly then is in the answer whatever length it has, and the
// store works out a series from its first occurrence anyway.
std::string edsZonedEventQuery(WallInstant start, WallInstant end) {
    return edsOccurrenceQuery(start - edsFloatingMargin, end);
}

ICalTimezone* edsZoneNamed(const std::string& name) {
    ICalTimezone* zone = edsIsZoneName(name) ? eds().i_cal_timezone_get_builtin_timezone(name.c_str()) : nullptr;
    return zone ? zone : eds().i_cal_timezone_get_utc_timezone();
}

GObjectPointer<ICalTimezone> edsZoneDefined(const std::string& definition) {
    if (!definition.starts_with("BEGIN:VTIMEZONE")) return nullptr;
    const GObjectPointer<ICalComponent> component{eds().i_cal_component_new_from_string(definition.c_str())};
    if (!component) return nullptr;
    GObjectPointer<ICalTimezone> zone{eds().i_cal_timezone_new()};
    // The zone takes the component's own part: the component's wrapper is let go on its own.
    if (!zone || eds().i_cal_timezone_set_component(zone.get(), component.get()) == 0) return nullptr;
    return zone;
}

GObjectPointer<ICalComponent> edsNewEvent(const ValidatedCalendarDraft& draft, ICalTimezone* dayZone) {
    GObjectPointer<ICalComponent> component{eds().i_cal_component_new_vevent()};
    gchar* uid = eds().e_util_generate_uid();
    eds().i_cal_component_set_uid(component.get(), uid);
    g_free(uid);
    eds().i_cal_component_set_summary(component.get(), draft.title.c_str());
    const GObjectPointer<ICalTime> start{edsTimeOf(draft.startDate, draft.isAllDay, dayZone)};
    const GObjectPointer<ICalTime> end{edsTimeOf(draft.endDate, draft.isAllDay, dayZone)};
    eds().i_cal_component_set_dtstart(component.get(), start.get());
    eds().i_cal_component_set_dtend(component.get(), end.get());
    const GObjectPointer<ICalTime> stamp{
        eds().i_cal_time_new_current_with_zone(eds().i_cal_timezone_get_utc_timezone())};
    eds().i_cal_component_set_dtstamp(component.get(), stamp.get());
    if (draft.location) eds().i_cal_component_set_location(component.get(), draft.location->c_str());
    if (draft.url)
        eds().i_cal_component_take_property(component.get(), eds().i_cal_property_new_url(draft.url->c_str()));
    return component;
}

GObjectPointer<ECalComponent> edsCompletedTask(ICalComponent* task) {
    GObjectPointer<ECalComponent> completed{
        eds().e_cal_component_new_from_icalcomponent(eds().i_cal_component_clone(task))};
    if (!completed) return completed;
    eds().e_cal_component_set_status(completed.get(), I_CAL_STATUS_COMPLETED);
    eds().e_cal_component_set_percent_complete(completed.get(), 100);
    const GObjectPointer<ICalTime> now{eds().i_cal_time_new_current_with_zone(eds().i_cal_timezone_get_utc_timezone())};
    eds().e_cal_component_set_completed(completed.get(), now.get());
    return completed;
}

CalendarStoreCalendar edsDescribedCalendar(const std::string& id, ESource* source, ESourceRegistry* registry,
                                           ECalClient* client) {
    CalendarStoreCalendar described{
        .id = id,
        .title = OutsideText::bounded(edsText(eds().e_source_get_display_name(source))),
        .allowsContentModifications = client && !eds().e_client_is_readonly(edsClient(client)),
    };
    if (const char* parent = eds().e_source_get_parent(source)) {
        if (GObjectPointer<ESource> account{eds().e_source_registry_ref_source(registry, parent)}) {
            if (const char* name = eds().e_source_get_display_name(account.get()))
                described.sourceTitle = OutsideText::bounded(name);
        }
    }
    auto* selectable =
        static_cast<ESourceSelectable*>(eds().e_source_get_extension(source, E_SOURCE_EXTENSION_CALENDAR));
    if (gchar* color = eds().e_source_selectable_dup_color(selectable)) {
        described.color = RGBAColor::fromHexString(std::string_view(color));
        g_free(color);
    }
    return described;
}

}  // namespace nimbrel
