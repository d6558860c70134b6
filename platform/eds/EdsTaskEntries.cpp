/*
 * Reads one VTODO through libical's GObject wrappers into a plain TaskListEntry that holds none of
 * the store's objects. The caller supplies the list's name; the other fields come from the
 * component. Texts pass through one helper that makes a null an empty string and bounds the rest.
 * The due value takes one of three forms: a day, an instant, or a time on the local clock,
 * depending on whether it has a time and a zone that can be resolved.
 */
#include "platform/eds/EdsTaskEntries.h"

#include <chrono>
#include <optional>

#include "core/text/OutsideText.h"
#include "platform/eds/EdsLibraries.h"
#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

namespace {

// Another program's text, as long as the program keeps such text.
std::string edsTaskText(const char* text) {
    return text ? OutsideText::bounded(text) : std::string();
}

// Tries the TZID as one of libical's own prefixed identifiers first, then as a plain location name
// such as "Europe/Berlin". Null means that the property names no zone or one that neither lookup
// finds.
ICalTimezone* edsTaskZone(ICalProperty* due) {
    const GObjectPointer<ICalParameter> parameter{eds().i_cal_property_get_first_parameter(due, I_CAL_TZID_PARAMETER)};
    const char* tzid = parameter ? eds().i_cal_parameter_get_tzid(parameter.get()) : nullptr;
    if (!tzid) return nullptr;
    ICalTimezone* zone = eds().i_cal_timezone_get_builtin_timezone_from_tzid(tzid);
    return zone ? zone : eds().i_cal_timezone_get_builtin_timezone(tzid);
}

// The due date or time, as the task gives it.
std::optional<TaskListDue> edsTaskDue(ICalComponent* task) {
    const GObjectPointer<ICalProperty> property{eds().i_cal_component_get_first_property(task, I_CAL_DUE_PROPERTY)};
    if (!property) return std::nullopt;
    const GObjectPointer<ICalTime> due{eds().i_cal_property_get_due(property.get())};
    // A DUE that is present but null or invalid counts as no due date, so no arithmetic is done on
    // its fields.
    if (!due || eds().i_cal_time_is_null_time(due.get()) || !eds().i_cal_time_is_valid_time(due.get())) {
        return std::nullopt;
    }
    // Read as if in UTC, a date or a time gives its own fields as seconds since 1970.
    ICalTimezone* utc = eds().i_cal_timezone_get_utc_timezone();
    // A date of 10 May 2024 reads as 1715299200 seconds, which floors to day 19853. Being a local
    // day, it is not shifted by any zone.
    if (eds().i_cal_time_is_date(due.get())) {
        const auto fields = std::chrono::seconds(eds().i_cal_time_as_timet_with_zone(due.get(), utc));
        return std::chrono::floor<std::chrono::days>(std::chrono::local_seconds(fields));
    }
    ICalTimezone* zone = eds().i_cal_time_is_utc(due.get()) ? utc : edsTaskZone(property.get());
    // With a zone, 09:00 in Berlin in summer becomes the instant 07:00 UTC. Without one, UTC only
    // serves to keep the fields unshifted, so 09:00 stays 09:00 as local seconds.
    const auto seconds = std::chrono::seconds(eds().i_cal_time_as_timet_with_zone(due.get(), zone ? zone : utc));
    if (zone) return WallInstant::fromEpoch(Duration::seconds(seconds.count()));
    return std::chrono::local_seconds(seconds);
}

// A cancelled task counts as done too, and a COMPLETED property is enough whatever the status
// says.
bool edsTaskIsDone(ICalComponent* task) {
    const ICalPropertyStatus status = eds().i_cal_component_get_status(task);
    const GObjectPointer<ICalProperty> completed{
        eds().i_cal_component_get_first_property(task, I_CAL_COMPLETED_PROPERTY)};
    return status == I_CAL_STATUS_COMPLETED || status == I_CAL_STATUS_CANCELLED || completed != nullptr;
}

// Every CATEGORIES property's text, joined by commas.
std::string edsTaskCategories(ICalComponent* task) {
    std::string categories;
    for (GObjectPointer<ICalProperty> property{
             eds().i_cal_component_get_first_property(task, I_CAL_CATEGORIES_PROPERTY)};
         property; property.reset(eds().i_cal_component_get_next_property(task, I_CAL_CATEGORIES_PROPERTY))) {
        const std::string text = edsTaskText(eds().i_cal_property_get_categories(property.get()));
        // Skipping empty texts keeps stray commas out: "Home", "" and "Work" give "Home,Work".
        if (text.empty()) continue;
        if (!categories.empty()) categories += ',';
        categories += text;
    }
    // Each text was bounded by itself, but several joined can be longer, so the whole is bounded
    // again.
    return OutsideText::bounded(categories);
}

}  // namespace

TaskListEntry taskListEntry(ICalComponent* task, const std::string& listName) {
    return TaskListEntry{.uid = edsTaskText(eds().i_cal_component_get_uid(task)),
                         .summary = edsTaskText(eds().i_cal_component_get_summary(task)),
                         .due = edsTaskDue(task),
                         .listName = listName,
                         .categories = edsTaskCategories(task),
                         .isDone = edsTaskIsDone(task)};
}

}  // namespace nimbrel
