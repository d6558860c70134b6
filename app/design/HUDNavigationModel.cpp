#include "app/design/HUDNavigationModel.h"

#include <algorithm>

namespace nimbrel {

void HUDNavigationModel::move(int step) {
    const long current = static_cast<long>(selectedPage.value());
    const long last = static_cast<long>(allHUDPages.size()) - 1;
    const long target = std::clamp(current + static_cast<long>(step), 0L, last);
    selectedPage.set(allHUDPages[static_cast<std::size_t>(target)]);
}

void HUDNavigationModel::selectLiveActivity(LiveActivityKind kind) {
    selectedPage.set(HUDPage::now);
    selectedLiveActivity.set(kind);
}

void HUDNavigationModel::restoreDragSessionPage() {
    const std::optional<HUDPage> remembered = pageBeforeDragSession;
    pageBeforeDragSession.reset();
    if (remembered) selectedPage.set(*remembered);
}

void HUDNavigationModel::setHorizontalScrollExclusion(const std::string& id, std::optional<Rect> rect) {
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
