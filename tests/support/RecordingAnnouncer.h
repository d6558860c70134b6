/*
 * Stands in for a real announcer by appending each text with its priority to a public list, which
 * a test can read or compare.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/accessibility/AccessibilityAnnouncer.h"

namespace nimbrel::testing_support {

// Keeps every announcement in order.
class RecordingAnnouncer final : public AccessibilityAnnouncer {
public:
    struct Announcement {
        std::string text;
        AnnouncementPriority priority;
        // Equal only when text and priority both match, so whole lists can be compared with ==.
        bool operator==(const Announcement&) const = default;
    };

    std::vector<Announcement> announcements;

    void announce(const std::string& text, AnnouncementPriority priority) override {
        announcements.push_back({text, priority});
    }
};

}  // namespace nimbrel::testing_support
