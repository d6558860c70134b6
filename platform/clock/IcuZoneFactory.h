#pragma once

#include <memory>
#include <string>

#include <unicode/timezone.h>

#include "core/time/ZoneTimeline.h"

namespace nimbrel::IcuZoneFactory {

// An ICU zone of `id` that counts as the timeline does: its transitions, its rule's changes up to the end of
// `ZoneTimeline::lastYearOfChanges` and the offset they leave after that. Null where ICU refuses to make it.
std::unique_ptr<icu::TimeZone> make(const ZoneTimeline& timeline, const std::string& id);

}  // namespace nimbrel::IcuZoneFactory
