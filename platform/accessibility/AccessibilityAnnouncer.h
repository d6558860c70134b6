#pragma once

#include <string>

namespace nimbrel {

// How urgently assistive technologies should speak an announcement: a low or medium one waits for
// what is being spoken, a high one interrupts it.
enum class AnnouncementPriority { low, medium, high };

// Speaks short texts through the user's assistive technologies (a screen reader), whatever has the
// focus. Use on the main thread.
class AccessibilityAnnouncer {
public:
    virtual ~AccessibilityAnnouncer() = default;

    virtual void announce(const std::string& text, AnnouncementPriority priority) = 0;

protected:
    AccessibilityAnnouncer() = default;
    AccessibilityAnnouncer(const AccessibilityAnnouncer&) = default;
    AccessibilityAnnouncer& operator=(const AccessibilityAnnouncer&) = default;
};

}  // namespace nimbrel
