#include "platform/eds/EdsTaskEntries.h"

#include <optional>

#include "core/text/OutsideText.h"
#include "platform/GObjectPointer.h"
#include "platform/eds/EdsLibraries.h"
#include "platform/eds/EdsTime.h"

namespace nimbrel {

namespace {

// Another program's text, as long as the program keeps such text.
std::string edsTaskText(const char* text) {
    return text ? OutsideText::bounded(text) : std::string();
}

ICalTimezone* edsTaskZone(ICalProperty* due) {
    const GObjectPointer<ICalParameter> parameter{eds().i_cal_property_get_first_parameter(due, I_CAL_TZID_PARAMETER)};
    const char* tzid = parameter ? eds().i_cal_parameter_get_tzid(parameter.get()) : nullptr;
    if (!tzid) return nullptr;
    ICalTimezone* zone = eds().i_cal_timezone_get_builtin_timezone_from_tzid(tzid);
    return zone ? zone : eds().i_cal_timezone_get_builtin_timezone(tzid);
}

struct EdsTaskDue {
    std::optional<WallInstant> due;
    bool isAllDay = false;
};

// A due date without a time is kept as the end of that day in the local zone: the next day's midnight.
EdsTaskDue edsTaskDue(ICalComponent* task, ICalTimezone* localZone) {
    const GObjectPointer<ICalProperty> property{eds().i_cal_component_get_first_property(task, I_CAL_DUE_PROPERTY)};
    if (!property) return {};
    const GObjectPointer<ICalTime> due{eds().i_cal_property_get_due(property.get())};
    if (!due || eds().i_cal_time_is_null_time(due.get()) || !eds().i_cal_time_is_valid_time(due.get())) return {};
    const bool isAllDay = eds().i_cal_time_is_date(due.get()) != 0;
    ICalTimezone* zone = localZone;
    if (isAllDay) {
        eds().i_cal_time_adjust(due.get(), 1, 0, 0, 0);
    } else if (eds().i_cal_time_is_utc(due.get())) {
        zone = eds().i_cal_timezone_get_utc_timezone();
    } else if (ICalTimezone* named = edsTaskZone(property.get())) {
        zone = named;
    }
    return {wallInstantOfTime(eds().i_cal_time_as_timet_with_zone(due.get(), zone)), isAllDay};
}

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
        if (text.empty()) continue;
        if (!categories.empty()) categories += ',';
        categories += text;
    }
    return OutsideText::bounded(categories);
}

}  // namespace

TaskListEntry taskListEntry(ICalComponent* task, const std::string& listName, ICalTimezone* localZone) {
    const EdsTaskDue due = edsTaskDue(task, localZone);
    return TaskListEntry{.uid = edsTaskText(eds().i_cal_component_get_uid(task)),
                         .summary = edsTaskText(eds().i_cal_component_get_summary(task)),
                         .due = due.due,
                         .isDueAllDay = due.isAllDay,
                         .listName = listName,
                         .categories = edsTaskCategories(task),
                         .isDone = edsTaskIsDone(task)};
}

}  // namespace nimbrel
