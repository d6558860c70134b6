#pragma once

#include <string>

#include <QObject>
#include <QString>

#include "platform/accessibility/AccessibilityAnnouncer.h"

namespace nimbrel {

// The element a LiveStatusAnnouncer speaks through: an object of the accessibility tree, a notification
// (an alert for a high priority) whose name is the last announcement.
class LiveStatusElement final : public QObject {
    Q_OBJECT

public:
    QString text;
    AnnouncementPriority priority = AnnouncementPriority::medium;
};

// Announces through a live status element, since Qt has no announcement request of its own: each
// announcement becomes the element's name, and the name change is posted to the accessibility bridge
// (the same text again is posted again), where a screen reader that follows notifications speaks it.
// Main thread only.
class LiveStatusAnnouncer final : public AccessibilityAnnouncer {
public:
    LiveStatusAnnouncer();

    void announce(const std::string& text, AnnouncementPriority priority) override;
    const LiveStatusElement& element() const { return element_; }

private:
    LiveStatusElement element_;
};

}  // namespace nimbrel
