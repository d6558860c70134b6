#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/calendar/CalendarHub.h"
#include "app/design/AppearanceModel.h"
#include "app/lock/LockScreenWidgetController.h"
#include "app/services/BundledFeedbackSoundPlayer.h"
#include "app/services/FeedbackSoundService.h"
#include "app/sources/MediaHub.h"
#include "app/sources/TimerHub.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "tests/support/FakeSignalCenter.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/RecordingOverlayPanelClient.h"
#include "tests/support/RecordingSoundCueClient.h"

namespace nimbrel::testing_support {

// A track that plays, as the media source would set it.
MediaContent playingTrack(std::string trackKey = "track-1");

// What the lock-screen widget reads and drives in a test: recording panels on a 1440 x 900 screen, real
// hubs, cues through a recording cue client (on), a manual clock and executor, actions recorded.
struct LockWidgetParts {
    LockWidgetParts();
    // An enabled, started widget over `signals`, which outlives it.
    std::unique_ptr<LockScreenWidgetController> startWidget(DistributedSignalCenter& signals);

    RecordingSoundCueClient cues;
    FeedbackSoundService sounds{std::make_shared<BundledFeedbackSoundPlayer>(cues)};
    FakeSystemAppearance system;
    AppearanceModel appearance{system};
    RecordingOverlayPanelClient panels;
    ManualTimeSource clock;
    ManualExecutor mainExecutor;
    ManualWallClock wallClock{WallInstant::referenceDate() + Duration::seconds(800'000'000)};
    MediaHub media{clock};
    TimerHub timer;
    CalendarHub calendar;
    std::vector<HUDActionKind> performed;
};

// The widget over the parts and a signal centre the test drives.
class LockWidgetFixture : public ::testing::Test, public LockWidgetParts {
public:
    LockWidgetFixture();
    ~LockWidgetFixture() override;

    // Sends the signal and runs what it posted.
    void send(DistributedSignal signal);
    // Moves the clocks on and runs what became due.
    void advance(Duration delta);
    // The record of the card's last panel; throws while none was built.
    OverlayPanelRecord& panel() const;
    bool cardShown() const { return !panels.panels.empty() && !panel().destroyed && panel().orderedIn; }
    // The cue client's play calls so far ("play lock 0.3", ...), stops left out.
    std::vector<std::string> playedCues() const;

    FakeSignalCenter signals;
    std::unique_ptr<LockScreenWidgetController> controller;
};

}  // namespace nimbrel::testing_support
