/*
 * Holds the navigation choices and the areas where horizontal scrollers lie. Each method that
 * changes state runs the affinity check before touching anything.
 */
#include "app/design/HUDNavigationModel.h"

#include <algorithm>

namespace nimbrel {

void HUDNavigationModel::selectPage(HUDPage page) {
    affinity_.check();
    selectedPage_.set(page);
}

void HUDNavigationModel::selectShelfSection(ShelfSection section) {
    affinity_.check();
    selectedShelfSection_.set(section);
}

void HUDNavigationModel::move(int step) {
    affinity_.check();
    // The page's enum value serves as its index in allHUDPages, so both must keep the same order.
    // The target is clamped, not wrapped: a step of -1 from index 0 stays at 0.
    const long current = static_cast<long>(selectedPage_.value());
    const long last = static_cast<long>(allHUDPages.size()) - 1;
    const long target = std::clamp(current + static_cast<long>(step), 0L, last);
    selectedPage_.set(allHUDPages[static_cast<std::size_t>(target)]);
}

void HUDNavigationModel::selectLiveActivity(LiveActivityKind kind) {
    affinity_.check();
    // Choosing an activity also brings up the now page, whereas clearing it leaves the page alone.
    selectedPage_.set(HUDPage::now);
    selectedLiveActivity_.set(kind);
}

void HUDNavigationModel::clearSelectedLiveActivity() {
    affinity_.check();
    selectedLiveActivity_.set(std::nullopt);
}

void HUDNavigationModel::restoreDragSessionPage() {
    affinity_.check();
    // The remembered page is taken out before it is set, so a second call changes nothing.
    const std::optional<HUDPage> remembered = pageBeforeDragSession;
    pageBeforeDragSession.reset();
    if (remembered) selectedPage_.set(*remembered);
}

void HUDNavigationModel::setHorizontalScrollExclusion(const std::string& id, std::optional<Rect> rect) {
    affinity_.check();
    if (rect) {
        exclusions_.insert_or_assign(id, *rect);
    } else {
        exclusions_.erase(id);
    }
}

bool HUDNavigationModel::pointIsOverHorizontalScroller(Point point) const {
    return std::any_of(exclusions_.begin(), exclusions_.end(),
                       [point](const auto& entry) { return entry.second.contains(point); });
}

}  // namespace nimbrel
