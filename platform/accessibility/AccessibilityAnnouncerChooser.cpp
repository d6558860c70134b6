/*
 * Makes a new live status announcer on each call, without consulting the set of clients.
 */
#include "platform/accessibility/AccessibilityAnnouncerChooser.h"

#include <memory>

#include "platform/accessibility/LiveStatusAnnouncer.h"

namespace nimbrel {

ClientChoice<AccessibilityAnnouncer> ClientChooser<AccessibilityAnnouncer>::choose(ClientSet&) {
    return {std::make_shared<LiveStatusAnnouncer>(), "Qt accessibility"};
}

}  // namespace nimbrel
