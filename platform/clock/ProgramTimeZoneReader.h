#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unicode/timezone.h>
#include <QTimeZone>

#include "core/time/ZoneTimeline.h"
#include "platform/clock/TimeZoneNameResolver.h"
#include "platform/clock/TimeZoneVariables.h"

namespace nimbrel {

// The zone of the C library's local time under the values of `TZ` and `TZDIR` it is made with, in the forms that
// ICU, Qt and the calendar store take, all counting as the C library does. The zone is that of the file `TZ` (and
// `TZDIR`) or their absence name (`TimeZoneNameResolver`), read from its transitions and its rule; else, for a
// `TZ` that names no zone file, the rule `TZ` writes ("CET-1CEST,M3.5.0,M10.5.0/3"); else UTC. Its name is the
// file's in the zone folder, where one is found; a zone without one is known to Qt by its rule and to the
// calendar store by its definition. The file is read anew at each call, so that a change of the system's zone
// counts from the next call on; what is made of a zone is kept while the zone stays. How a zone without a name
// was followed is logged once while it is followed so. One thread at a time.
class ProgramTimeZoneReader {
public:
    explicit ProgramTimeZoneReader(TimeZoneVariables variables = TimeZoneVariables::ofThisProcess(),
                                   TimeZoneNameResolver resolver = TimeZoneNameResolver());
    ~ProgramTimeZoneReader();
    ProgramTimeZoneReader(const ProgramTimeZoneReader&) = delete;
    ProgramTimeZoneReader& operator=(const ProgramTimeZoneReader&) = delete;

    // The zone as ICU counts days and hours in it.
    std::unique_ptr<icu::TimeZone> icuZone();
    // The zone as Qt writes dates and times in it: by its name, else by the rule it follows from its last
    // transition on.
    QTimeZone qtZone();
    // ICU's zone for `zone`: this zone where `zone` is `qtZone()`, else ICU's zone of its identifier.
    std::unique_ptr<icu::TimeZone> icuZoneOf(const QTimeZone& zone);
    // The zone as the calendar store takes it: its name, else its iCalendar definition (a VTIMEZONE).
    std::string storeZone();
    // The file the zone is read from, as `TZ` (and `TZDIR`) or their absence name it: whose change is a
    // change of the zone.
    std::filesystem::path file() const;

private:
    // What the C library follows: a zone file, with its name where one is found, or a rule; neither for UTC.
    struct Source {
        std::optional<ZoneTimeline> timeline;
        bool fromFile = false;
        std::optional<std::string> name;
        // The rule the zone follows from its last transition on ("UTC" for none).
        std::string rule;
        // What the zone is made of: the file's name and bytes, or the rule; "UTC" for none.
        std::string key{"UTC"};
    };
    struct Forms;

    static Source sourceOf(const char* tz, const TimeZoneNameResolver::Resolution& resolution);
    static std::unique_ptr<Forms> formsOf(const Source& source);
    const Forms& current();
    void report(const char* tz, const TimeZoneNameResolver::Resolution& resolution, const Source& source);

    TimeZoneVariables variables_;
    TimeZoneNameResolver resolver_;
    std::unique_ptr<Forms> forms_;
    std::string reported_;
};

}  // namespace nimbrel
