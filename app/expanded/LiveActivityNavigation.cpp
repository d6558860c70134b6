/*
 * Turns a pressed chip's kind into calls on the navigation model; only the shelf chip also depends
 * on the inputs.
 */
#include "app/expanded/LiveActivityNavigation.h"

#include "app/design/HUDNavigationModel.h"

namespace nimbrel::LiveActivityNavigation {

ShelfSection shelfSection(const LiveActivityStripInputs& inputs) {
    // With 0 files and 3 clipboard entries this picks the clipboard; with 2 files and 3 entries,
    // or with nothing at all, the files.
    if (inputs.shelfFileCount <= 0 && inputs.clipboardEntryCount > 0) return ShelfSection::clipboard;
    return ShelfSection::files;
}

void open(HUDNavigationModel& navigation, LiveActivityKind kind, const LiveActivityStripInputs& inputs) {
    switch (kind) {
    case LiveActivityKind::meeting:
        navigation.selectPage(HUDPage::today);
        return;
    case LiveActivityKind::timer:
        navigation.selectPage(HUDPage::system);
        return;
    case LiveActivityKind::media:
        navigation.selectLiveActivity(LiveActivityKind::media);
        return;
    case LiveActivityKind::shelf:
        // The section is chosen before the page, so the shelf page is selected with its section
        // already set.
        navigation.selectShelfSection(shelfSection(inputs));
        navigation.selectPage(HUDPage::shelf);
        return;
    }
}

}  // namespace nimbrel::LiveActivityNavigation
