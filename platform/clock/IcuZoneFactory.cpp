/*
 * Turns a zone timeline into a rule-based ICU zone. The expanded changes are grouped by the offset
 * they lead to, and each group becomes one rule with its list of UTC start times.
 */
#include "platform/clock/IcuZoneFactory.h"

#include <map>
#include <vector>

#include <unicode/rbtz.h>
#include <unicode/tzrule.h>

namespace nimbrel::IcuZoneFactory {
namespace {

constexpr double millisecondsPerSecond = 1000;

// ICU takes the raw offset and the saving apart, while utcOffset holds both: 7200 s with 3600 s of
// saving gives 3,600,000 ms raw.
std::int32_t rawMilliseconds(ZoneOffset offset) {
    return (offset.utcOffset - offset.daylightSaving) * 1000;
}

std::int32_t savingMilliseconds(ZoneOffset offset) {
    return offset.daylightSaving * 1000;
}

}  // namespace

// One rule of ICU's for each offset, holding the instants the zone changes to it.
std::unique_ptr<icu::TimeZone> make(const ZoneTimeline& timeline, const std::string& id) {
    const ZoneTimeline changes = timeline.expanded();
    auto zone = std::make_unique<icu::RuleBasedTimeZone>(
        icu::UnicodeString::fromUTF8(id),
        new icu::InitialTimeZoneRule(icu::UnicodeString(), rawMilliseconds(changes.initial),
                                     savingMilliseconds(changes.initial)));
    std::map<ZoneOffset, std::vector<UDate>> startsByOffset;
    for (const ZoneTransition& change : changes.transitions) {
        startsByOffset[change.to].push_back(static_cast<UDate>(change.at) * millisecondsPerSecond);
    }
    UErrorCode status = U_ZERO_ERROR;
    for (const auto& [offset, starts] : startsByOffset) {
        // A failure from the rule before ends the work here, before another rule is allocated.
        if (U_FAILURE(status)) return nullptr;
        zone->addTransitionRule(new icu::TimeArrayTimeZoneRule(
                                    icu::UnicodeString(), rawMilliseconds(offset), savingMilliseconds(offset),
                                    starts.data(), static_cast<int32_t>(starts.size()), icu::DateTimeRule::UTC_TIME),
                                status);
    }
    // Must follow the last rule: ICU works out the order of the transitions here.
    zone->complete(status);
    if (U_FAILURE(status)) return nullptr;
    return zone;
}

}  // namespace nimbrel::IcuZoneFactory
