/*
 * Settles the time zone a property's time is read in, from the time's own form first, then its
 * TZID, looked up through the client or libical.
 */
#include "platform/eds/EdsEventWindow.h"

#include "platform/eds/EdsLibraries.h"
#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

ICalTimezone* EdsEventWindow::zoneOf(ICalProperty* property, ICalTime* time) const {
    if (eds().i_cal_time_is_utc(time)) return eds().i_cal_timezone_get_utc_timezone();
    if (eds().i_cal_time_is_date(time)) return localZone;
    const GObjectPointer<ICalParameter> name{eds().i_cal_property_get_first_parameter(property, I_CAL_TZID_PARAMETER)};
    if (!name) return localZone;
    // A name that no zone has stays null instead of becoming `localZone`, so that a caller such as
    // `edsZoneless` can tell it from a missing TZID.
    return edsWindowZoneNamed(eds().i_cal_parameter_get_tzid(name.get()), const_cast<EdsEventWindow*>(this), nullptr,
                              nullptr);
}

ICalTimezone* edsWindowZoneNamed(const gchar* tzid, gpointer window, GCancellable* cancellable, GError** error) {
    if (tzid == nullptr) return nullptr;
    ECalClient* client = static_cast<const EdsEventWindow*>(window)->client;
    if (client != nullptr) return eds().e_cal_client_tzlookup_cb(tzid, client, cancellable, error);
    // TZIDs with libical's own prefix are matched first, then plain location names such as
    // Europe/Berlin.
    ICalTimezone* zone = eds().i_cal_timezone_get_builtin_timezone_from_tzid(tzid);
    return zone != nullptr ? zone : eds().i_cal_timezone_get_builtin_timezone(tzid);
}

}  // namespace nimbrel
