/*
 * Selects the files section and the shelf page after a successful addition, then opens a compact
 * island through the same input as a click.
 */
#include "app/components/ShelfAdditionReveal.h"

#include "app/design/HUDNavigationModel.h"
#include "app/shell/HUDStore.h"
#include "core/events/HUDInput.h"

namespace nimbrel {

void revealShelfAddition(int accepted, HUDNavigationModel& navigation, HUDStore& store) {
    if (accepted <= 0) return;
    navigation.selectShelfSection(ShelfSection::files);
    navigation.selectPage(HUDPage::shelf);
    if (store.mode().value().kind() != HUDMode::Kind::compact) return;
    // The mode is read again because the expansion counts as the user's only if the click really
    // expanded the island.
    if (store.apply(HUDInput::clickActivated()) && store.mode().value().kind() == HUDMode::Kind::expanded) {
        store.beginUserExpansion();
    }
}

}  // namespace nimbrel
