#pragma once

#include <functional>

#include "app/overlay/IslandGestureBridge.h"
#include "app/overlay/IslandMediaSkipNudge.h"
#include "app/overlay/OverlayLayoutModel.h"
#include "core/concurrency/Executor.h"
#include "core/time/TimeSource.h"

namespace nimbrel {

class ActionDispatcher;
class HUDPreferencesModel;
class HUDStore;

// The island's side of its swipe gestures: it owns the gesture bridge, tells it what the island shows
// (read from the store, the layout and the preferences at every call), carries out the outcomes
// through the store and the dispatcher's media source, and nudges the media artwork after a track
// skip. The island surface feeds the bridge its scroll events and its window. Main thread only.
class IslandGestureController {
public:
    // What the island's hubs tell about media beyond the store's events.
    struct MediaInputs {
        // Whether the media hub shows something playing. Until the media hub exists the surface
        // gathers an empty input: nothing plays.
        std::function<bool()> contentIsPresent = [] { return false; };
    };

    // Every argument outlives the controller; `clock` is the program's continuous clock.
    IslandGestureController(HUDStore& store, const OverlayLayoutModel& layout, const HUDPreferencesModel& preferences,
                            ActionDispatcher& dispatcher, MediaInputs media, TimeSource& clock, Executor& main);
    IslandGestureController(const IslandGestureController&) = delete;
    IslandGestureController& operator=(const IslandGestureController&) = delete;

    IslandGestureBridge& bridge() { return bridge_; }
    // −1, 0 or +1: the artwork's nudge after a track skip.
    ObservableReader<double> mediaSkipNudge() const { return nudge_.direction(); }

    // What the gestures see of the island now.
    bool isEligible(Point point) const;
    IslandGestureSurface surface() const;
    bool mediaIsVisible() const;
    // Carries out an outcome.
    void perform(IslandGestureOutcome outcome);

private:
    HUDStore& store_;
    const OverlayLayoutModel& layout_;
    const HUDPreferencesModel& preferences_;
    ActionDispatcher& dispatcher_;
    MediaInputs media_;
    IslandMediaSkipNudge nudge_;
    IslandGestureBridge bridge_;
};

}  // namespace nimbrel
