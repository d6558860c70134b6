#include "platform/eds/EdsEventOccurrences.h"

#include <map>
#include <set>

#include "core/calendar/EarliestOccurrences.h"
#include "core/text/OutsideText.h"
#include "platform/GObjectPointer.h"
#include "platform/eds/EdsLibraries.h"
#include "platform/eds/EdsTime.h"

namespace nimbrel {

namespace {

std::optional<std::string> edsText(const char* text) {
    if (text == nullptr) return std::nullopt;
    return std::string(text);
}

std::string edsOwnedText(gchar* text) {
    std::string copy = text ? text : "";
    g_free(text);
    return copy;
}

struct EdsExpansion {
    const std::set<std::string>* changedOccurrences;
    ICalTimezone* localZone;
    const std::string* calendarID;
    EarliestOccurrences* found;
    // The occurrences of the event generated so far.
    std::size_t generated = 0;
};

// Another program's text, as long as the program keeps such text.
std::optional<std::string> edsBoundedText(const char* text) {
    if (text == nullptr) return std::nullopt;
    return OutsideText::bounded(text);
}

Date edsInstantOf(ICalTime* time, ICalTimezone* localZone) {
    ICalTimezone* zone = eds().i_cal_time_is_date(time) ? nullptr : eds().i_cal_time_get_timezone(time);
    if (eds().i_cal_time_is_utc(time)) zone = eds().i_cal_timezone_get_utc_timezone();
    return dateOfWallInstant(wallInstantOfTime(eds().i_cal_time_as_timet_with_zone(time, zone ? zone : localZone)));
}

gboolean edsAddOccurrence(ICalComponent* component, ICalTime* start, ICalTime* end, gpointer data, GCancellable*,
                          GError**) {
    auto& expansion = *static_cast<EdsExpansion*>(data);
    // The event's occurrences come in order of their starts: the rest of them would not be kept.
    const Date startDate = edsInstantOf(start, expansion.localZone);
    if (++expansion.generated > EarliestOccurrences::maximumPerEvent || !expansion.found->admits(startDate))
        return FALSE;
    const bool changedElsewhere =
        !eds().e_cal_util_component_is_instance(component) &&
        expansion.changedOccurrences->count(edsOwnedText(eds().i_cal_time_as_ical_string(start)));
    if (changedElsewhere) return TRUE;
    CalendarStoreEvent event{
        .eventIdentifier = edsText(eds().i_cal_component_get_uid(component)),
        .title = edsBoundedText(eds().i_cal_component_get_summary(component)),
        .startDate = startDate,
        .endDate = edsInstantOf(end, expansion.localZone),
        .isAllDay = eds().i_cal_time_is_date(start) != 0,
        .location = edsBoundedText(eds().i_cal_component_get_location(component)),
        .notes = edsBoundedText(eds().i_cal_component_get_description(component)),
        .calendarID = *expansion.calendarID,
    };
    event.calendarItemIdentifier = event.eventIdentifier;
    if (GObjectPointer<ICalProperty> url{eds().i_cal_component_get_first_property(component, I_CAL_URL_PROPERTY)}) {
        // A link cut short would lead elsewhere: one longer than such text is left out.
        event.url = edsText(eds().i_cal_property_get_url(url.get()));
        if (event.url && event.url->size() > OutsideText::maximumLength) event.url.reset();
    }
    expansion.found->add(std::move(event));
    return TRUE;
}

}  // namespace

std::vector<CalendarStoreEvent> eventOccurrences(const std::vector<ICalComponent*>& components, WallInstant start,
                                                 WallInstant end, ECalClient* client, ICalTimezone* localZone,
                                                 const std::string& calendarID) {
    // The changed occurrences of each event, by the start their main object gives them.
    std::map<std::string, std::set<std::string>> changed;
    for (ICalComponent* component : components) {
        if (eds().e_cal_util_component_is_instance(component)) {
            changed[edsText(eds().i_cal_component_get_uid(component)).value_or("")].insert(
                edsOwnedText(eds().e_cal_util_component_get_recurid_as_string(component)));
        }
    }
    EarliestOccurrences found;
    const GObjectPointer<ICalTime> from{eds().i_cal_time_new_from_timet_with_zone(
        timeOfWallInstant(start), 0, eds().i_cal_timezone_get_utc_timezone())};
    const GObjectPointer<ICalTime> to{
        eds().i_cal_time_new_from_timet_with_zone(timeOfWallInstant(end), 0, eds().i_cal_timezone_get_utc_timezone())};
    for (ICalComponent* component : components) {
        const std::set<std::string>& changedOccurrences =
            changed[edsText(eds().i_cal_component_get_uid(component)).value_or("")];
        EdsExpansion expansion{&changedOccurrences, localZone, &calendarID, &found};
        eds().e_cal_recur_generate_instances_sync(component, from.get(), to.get(), edsAddOccurrence, &expansion,
                                                  eds().e_cal_client_tzlookup_cb, client, localZone, nullptr, nullptr);
    }
    return std::move(found).take();
}

}  // namespace nimbrel
