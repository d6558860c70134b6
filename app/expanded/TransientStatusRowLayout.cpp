/*
 * Decides whether an event's buttons are built: a timer gives false even when it carries actions.
 */
#include "app/expanded/TransientStatusRowLayout.h"

#include "core/events/HUDEvent.h"

namespace nimbrel::TransientStatusRowLayout {

bool showsActionBar(const HUDEvent& event) {
    return event.kind() != HUDKind::timer && !event.actions().empty();
}

}  // namespace nimbrel::TransientStatusRowLayout
