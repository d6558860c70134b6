#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/design/HUDPage.h"
#include "app/design/LiveActivityKind.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/display/Rect.h"

namespace nimbrel {

// Which page and shelf section the expanded island shows, which live-activity chip is highlighted,
// where to return when a file drag leaves, and where inner horizontal scrollers lie. User input changes
// the selection through the operations; views read and observe it, and each notifies only on a real
// change. Main thread only (its operations check so in debug builds).
class HUDNavigationModel {
public:
    HUDNavigationModel() = default;
    HUDNavigationModel(const HUDNavigationModel&) = delete;
    HUDNavigationModel& operator=(const HUDNavigationModel&) = delete;

    ObservableReader<HUDPage> selectedPage() const { return ObservableReader(selectedPage_); }
    ObservableReader<ShelfSection> selectedShelfSection() const { return ObservableReader(selectedShelfSection_); }
    ObservableReader<std::optional<LiveActivityKind>> selectedLiveActivity() const {
        return ObservableReader(selectedLiveActivity_);
    }
    // Plain bookkeeping that no view renders from.
    std::optional<HUDPage> pageBeforeDragSession;

    void selectPage(HUDPage page);
    void selectShelfSection(ShelfSection section);
    // Steps through the pages by `step`, clamped to the first and last page; no wrap-around.
    void move(int step);
    // Shows the Now page, then highlights the chip.
    void selectLiveActivity(LiveActivityKind kind);
    // No chip is highlighted any more (a new event is presented).
    void clearSelectedLiveActivity();
    // Returns to the page remembered when a file drag entered, if it differs; always forgets it.
    void restoreDragSessionPage();
    // Stores or replaces the scroller rectangle of `id`; no rectangle removes the entry.
    void setHorizontalScrollExclusion(const std::string& id, std::optional<Rect> rect);
    // True when a stored rectangle contains the point (left and top edges in, right and bottom out).
    bool pointIsOverHorizontalScroller(Point point) const;
    const std::map<std::string, Rect>& horizontalScrollExclusions() const { return exclusions_; }

private:
    ObservableValue<HUDPage> selectedPage_{HUDPage::now};
    ObservableValue<ShelfSection> selectedShelfSection_{ShelfSection::files};
    ObservableValue<std::optional<LiveActivityKind>> selectedLiveActivity_;
    std::map<std::string, Rect> exclusions_;
    ThreadAffinity affinity_{"HUDNavigationModel"};
};

}  // namespace nimbrel
