#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

#include "platform/gio/GioLibraries.h"

// Every function of the calendar store's client libraries that the store's code calls, each named once.
#define NIMBREL_EDS_FUNCTIONS(X)                     \
    X(e_cal_client_connect)                          \
    X(e_cal_client_connect_finish)                   \
    X(e_cal_client_create_object)                    \
    X(e_cal_client_create_object_finish)             \
    X(e_cal_client_get_object_list)                  \
    X(e_cal_client_get_object_list_finish)           \
    X(e_cal_client_get_type)                         \
    X(e_cal_client_get_view)                         \
    X(e_cal_client_get_view_finish)                  \
    X(e_cal_client_modify_object)                    \
    X(e_cal_client_modify_object_finish)             \
    X(e_cal_client_tzlookup_cb)                      \
    X(e_cal_client_view_start)                       \
    X(e_cal_component_get_icalcomponent)             \
    X(e_cal_component_id_get_rid)                    \
    X(e_cal_component_id_get_uid)                    \
    X(e_cal_component_new_from_icalcomponent)        \
    X(e_cal_component_set_completed)                 \
    X(e_cal_component_set_percent_complete)          \
    X(e_cal_component_set_status)                    \
    X(e_cal_recur_generate_instances_sync)           \
    X(e_cal_util_component_get_recurid_as_string)    \
    X(e_cal_util_component_is_instance)              \
    X(e_client_get_backend_property_sync)            \
    X(e_client_get_type)                             \
    X(e_client_is_online)                            \
    X(e_client_is_readonly)                          \
    X(e_client_refresh)                              \
    X(e_client_refresh_finish)                       \
    X(e_source_get_display_name)                     \
    X(e_source_get_extension)                        \
    X(e_source_get_parent)                           \
    X(e_source_get_uid)                              \
    X(e_source_has_extension)                        \
    X(e_source_registry_list_enabled)                \
    X(e_source_registry_new)                         \
    X(e_source_registry_new_finish)                  \
    X(e_source_registry_ref_default_calendar)        \
    X(e_source_registry_ref_source)                  \
    X(e_source_selectable_dup_color)                 \
    X(e_util_generate_uid)                           \
    X(i_cal_component_clone)                         \
    X(i_cal_component_get_description)               \
    X(i_cal_component_get_first_component)           \
    X(i_cal_component_get_first_property)            \
    X(i_cal_component_get_location)                  \
    X(i_cal_component_get_next_component)            \
    X(i_cal_component_get_next_property)             \
    X(i_cal_component_get_status)                    \
    X(i_cal_component_get_summary)                   \
    X(i_cal_component_get_uid)                       \
    X(i_cal_component_new_from_string)               \
    X(i_cal_component_new_vevent)                    \
    X(i_cal_component_set_dtend)                     \
    X(i_cal_component_set_dtstamp)                   \
    X(i_cal_component_set_dtstart)                   \
    X(i_cal_component_set_location)                  \
    X(i_cal_component_set_summary)                   \
    X(i_cal_component_set_uid)                       \
    X(i_cal_component_take_property)                 \
    X(i_cal_datetimeperiod_get_time)                 \
    X(i_cal_duration_as_int)                         \
    X(i_cal_parameter_get_tzid)                      \
    X(i_cal_property_get_categories)                 \
    X(i_cal_property_get_dtend)                      \
    X(i_cal_property_get_dtstart)                    \
    X(i_cal_property_get_due)                        \
    X(i_cal_property_get_duration)                   \
    X(i_cal_property_get_first_parameter)            \
    X(i_cal_property_get_rdate)                      \
    X(i_cal_property_get_recurrenceid)               \
    X(i_cal_property_get_rrule)                      \
    X(i_cal_property_get_tzoffsetfrom)               \
    X(i_cal_property_get_tzoffsetto)                 \
    X(i_cal_property_get_url)                        \
    X(i_cal_property_new_url)                        \
    X(i_cal_property_set_dtend)                      \
    X(i_cal_property_set_dtstart)                    \
    X(i_cal_property_set_rrule)                      \
    X(i_cal_recurrence_get_count)                    \
    X(i_cal_recurrence_get_freq)                     \
    X(i_cal_recurrence_get_interval)                 \
    X(i_cal_recurrence_get_until)                    \
    X(i_cal_recurrence_set_count)                    \
    X(i_cal_recurrence_to_string)                    \
    X(i_cal_time_adjust)                             \
    X(i_cal_time_as_timet_with_zone)                 \
    X(i_cal_time_get_timezone)                       \
    X(i_cal_time_is_date)                            \
    X(i_cal_time_is_null_time)                       \
    X(i_cal_time_is_utc)                             \
    X(i_cal_time_is_valid_time)                      \
    X(i_cal_time_new_current_with_zone)              \
    X(i_cal_time_new_from_timet_with_zone)           \
    X(i_cal_timezone_get_builtin_timezone)           \
    X(i_cal_timezone_get_builtin_timezone_from_tzid) \
    X(i_cal_timezone_get_component)                  \
    X(i_cal_timezone_get_utc_timezone)               \
    X(i_cal_timezone_new)                            \
    X(i_cal_timezone_set_component)                  \
    X(isodate_from_time_t)

namespace nimbrel {

// A pointer to each of those functions, typed from the libraries' own declarations. The store's code calls
// them as `eds().e_cal_client_connect(...)`, so that the program does not link the libraries and maps
// them only once the store's client is chosen.
struct EdsFunctions {
#define NIMBREL_EDS_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
    NIMBREL_EDS_FUNCTIONS(NIMBREL_EDS_FUNCTION_POINTER)
#undef NIMBREL_EDS_FUNCTION_POINTER

    // Points each of them at its symbol through `resolve` (a LibraryFunctionResolver).
    template <typename Resolve>
    void resolveAll(Resolve& resolve) {
#define NIMBREL_EDS_RESOLVE(name) resolve(name, #name);
        NIMBREL_EDS_FUNCTIONS(NIMBREL_EDS_RESOLVE)
#undef NIMBREL_EDS_RESOLVE
    }
};

// The calendar store's client libraries opened while the program runs, with every function of
// `EdsFunctions` resolved, or the reason they could not be.
class EdsLibraries {
public:
    // Opens each of `sonames` and takes every function from the first of them that has it; none of them
    // when `gio`, which the store's code and libraries need too, cannot be opened.
    explicit EdsLibraries(std::initializer_list<const char*> sonames,
                          const GioLibraries& gio = GioLibraries::installed());

    // The libraries the program was built against (libecal, libedataserver, libical-glib), opened at the
    // first call, once, from whichever thread calls first.
    static const EdsLibraries& installed();

    // Null when a library or one of the functions is missing; `failure()` then says which.
    const EdsFunctions* functions() const { return functions_ ? &*functions_ : nullptr; }
    const std::string& failure() const { return failure_; }

private:
    std::optional<EdsFunctions> functions_;
    std::string failure_;
};

// The installed libraries' functions, for the store's code, which runs only on a connection made once
// they have opened (by the calendar store's chooser, or a test that links them). Ends the program when
// they have not.
const EdsFunctions& eds();

// A store object as a calendar client, or as a client, checked as the libraries' own cast macros check it
// (E_CAL_CLIENT and E_CLIENT call the type functions directly, so they are not used here).
inline ECalClient* edsCalClient(gpointer object) {
    return gio().cast<ECalClient>(object, eds().e_cal_client_get_type());
}
inline EClient* edsClient(gpointer object) {
    return gio().cast<EClient>(object, eds().e_client_get_type());
}

}  // namespace nimbrel
