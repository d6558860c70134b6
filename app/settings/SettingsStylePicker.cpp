/*
 * Marks the tile at the bound value's index as selected and clears the others; an index of -1
 * clears them all.
 */
#include "app/settings/SettingsStylePicker.h"

namespace nimbrel {

void SettingsStylePicker::refresh() {
    const std::ptrdiff_t selected = selectedIndex_();
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i]->setSelected(static_cast<std::ptrdiff_t>(i) == selected);
    }
}

}  // namespace nimbrel
