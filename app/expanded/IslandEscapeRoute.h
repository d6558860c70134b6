#pragma once

#include "core/events/HUDMode.h"

class QObject;
class QWidget;

namespace nimbrel {

class HUDStore;

// The one road of the Escape key to the island, shared by the expanded view's own key handling and the
// overlay's application-wide key monitor. Escape collapses (or unpins) the island, or ends its text
// entry, only while the island is open and only when the key event belongs to an overlay panel: Escape
// in the settings or welcome windows, or any other window of the program, stays theirs.
namespace IslandEscapeRoute {

// The rule itself, on plain values.
bool islandTakesEscape(const HUDMode& mode, bool eventBelongsToOverlayPanel);

// Marks a top-level window as an overlay panel; the overlay marks each panel it builds.
void markOverlayPanel(QWidget& window);
// Whether the receiver of a key event sits in a marked overlay panel, or in a pop-up of one that has
// closed.
bool belongsToOverlayPanel(const QObject* receiver);

// Offers an Escape key press received by `receiver` to the island: when the rule takes it, the store
// hears escapePressed() and the answer is true (the event is consumed); otherwise false, and the event
// goes on to its window.
bool deliver(HUDStore& store, const QObject* receiver);

}  // namespace IslandEscapeRoute
}  // namespace nimbrel
