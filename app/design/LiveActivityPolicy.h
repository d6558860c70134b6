#pragma once

#include <vector>

#include "app/design/IdleWingContent.h"
#include "app/design/LiveActivityKind.h"
#include "core/settings/SettingsEnumerations.h"

namespace nimbrel {

// The facts the expanded island gathers to decide its live-activity chips.
struct LiveActivityInputs {
    bool hasMedia = false;
    bool timerIsActive = false;       // running or paused
    bool hasImminentMeeting = false;  // joinable, not ended, starting within 900 s
    int shelfItemCount = 0;           // file-shelf items plus clipboard-history entries
};

// The facts the compact ribbon gathers to decide its two idle wings.
struct IdleWingInputs {
    IdleContent idleContent = IdleContent::nothing;
    bool hasMedia = false;  // content present and not hidden by its source application
    bool mediaIsPlaying = false;
    bool timerIsRunning = false;  // running, not paused
    bool hasImminentMeeting = false;
};

namespace LiveActivityPolicy {

// The chips in their fixed order: meeting, timer, media, shelf, each only when it applies.
std::vector<LiveActivityKind> orderedKinds(const LiveActivityInputs& inputs);
IdleWingContent leadingWing(const IdleWingInputs& inputs);
IdleWingContent trailingWing(const IdleWingInputs& inputs);

}  // namespace LiveActivityPolicy
}  // namespace nimbrel
