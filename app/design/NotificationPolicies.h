#pragma once

#include <set>

#include "core/events/HUDKind.h"

namespace nimbrel {

class HUDEvent;
struct SourceSettings;

namespace NotificationPausePolicy {
// What a pause hides: every kind except timer events.
const std::set<HUDKind>& suppressedKinds();
}  // namespace NotificationPausePolicy

namespace NotificationRoutingPolicy {
// The kinds whose source the user switched off; reminders and app messages are never among them.
std::set<HUDKind> suppressedKinds(const SourceSettings& sources);
}  // namespace NotificationRoutingPolicy

namespace PeekNavigationPolicy {
// True for an app message with a primary "open updates" action: clicking its peek opens the updates pane.
bool opensUpdates(const HUDEvent& event);
}  // namespace PeekNavigationPolicy

}  // namespace nimbrel
