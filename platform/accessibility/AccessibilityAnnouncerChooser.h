#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/accessibility/AccessibilityAnnouncer.h"

namespace nimbrel {

// Announcements always go to assistive technologies through a live status element.
template <>
struct ClientChooser<AccessibilityAnnouncer> {
    static constexpr std::string_view facility = "announcements";
    static ClientChoice<AccessibilityAnnouncer> choose(ClientSet& clients);
};

}  // namespace nimbrel
