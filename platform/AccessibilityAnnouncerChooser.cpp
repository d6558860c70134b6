/*
 * Always chooses a new live status announcer, whatever the client set holds, and names its
 * backend.
 */
#include "platform/AccessibilityAnnouncerChooser.h"

#include <memory>

#include "platform/LiveStatusAnnouncer.h"

namespace nimbrel {

ClientChoice<AccessibilityAnnouncer> ClientChooser<AccessibilityAnnouncer>::choose(ClientSet&) {
    return {std::make_shared<LiveStatusAnnouncer>(), "Qt accessibility"};
}

}  // namespace nimbrel
