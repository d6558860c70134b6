#pragma once

namespace nimbrel {

class HUDNavigationModel;
class HUDStore;

// Shows what the user just added from the shelf's open panel: the shelf's files section, opening a compact
// island as a click on it would. `accepted` files were added; adding none changes nothing.
void revealShelfAddition(int accepted, HUDNavigationModel& navigation, HUDStore& store);

}  // namespace nimbrel
