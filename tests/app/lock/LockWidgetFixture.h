#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QEvent>
#include <QPointF>
#include <QWidget>

#include "app/calendar/CalendarHub.h"
#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/lock/LockAudioOutputSource.h"
#include "app/lock/LockScreenWidgetController.h"
#include "app/services/FeedbackSoundService.h"
#include "app/services/SystemSoundService.h"
#include "app/sources/MediaHub.h"
#include "app/sources/TimerHub.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/concurrency/ObserverList.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "tests/support/FakeSignalCenter.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/FakeWorkspaceEventsClient.h"
#include "tests/support/RecordingFileSystemClient.h"
#include "tests/support/RecordingOverlayPanelClient.h"
#include "tests/support/RecordingSoundCueClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel::testing_support {

// Sends a left-button event of `type` at `position` to `widget`.
void sendMouse(QWidget& widget, QEvent::Type type, const QPointF& position);
// Presses and releases the left button at `position` on `widget`.
void click(QWidget& widget, const QPointF& position);

// A track that plays, as the media source would set it.
MediaContent playingTrack(std::string trackKey = "track-1");

// What the lock-screen widget reads and drives in a test: recording panels on a 1440 x 900 screen (its
// changes sent by the test), real hubs, a headset as the default output of a computer with a battery,
// cues through a recording cue client (on), a workspace whose events the test sends, a scratch
// application folder, manual clocks and executor, actions recorded.
struct LockWidgetParts {
    LockWidgetParts();
    // An enabled, started widget over `signals`, which outlives it, on the recording panels or on
    // `panelClient`'s.
    std::unique_ptr<LockScreenWidgetController> startWidget(DistributedSignalCenter& signals,
                                                            OverlayPanelClient* panelClient = nullptr);

    RecordingSoundCueClient cues;
    FeedbackSoundService sounds{std::make_shared<SystemSoundService>(cues)};
    FakeSystemAppearance system;
    AppearanceModel appearance{system};
    RecordingOverlayPanelClient panels;
    FakeWorkspaceEventsClient workspace;
    ObserverList<void()> screens;
    Rect screen{0, 0, 1440, 900};
    ManualTimeSource clock;
    std::shared_ptr<RecordingFileSystemClient> files = std::make_shared<RecordingFileSystemClient>();
    // Its retries wait for a later change: the card's tests move `clock`, not the writer's.
    std::shared_ptr<BackgroundFileWriter> writer =
        std::make_shared<BackgroundFileWriter>(files, std::make_shared<ManualTimeSource>());
    ScratchFolder storage;
    FrameClock frames;
    ManualExecutor mainExecutor;
    ManualWallClock wallClock{WallInstant::referenceDate() + Duration::seconds(800'000'000)};
    MediaHub media{clock};
    TimerHub timer;
    CalendarHub calendar;
    ObservableValue<SystemAudioControlState> audio{
        {.outputs = {{.id = "speakers", .name = "Speakers", .transport = SystemAudioTransport::builtIn},
                     {.id = "headset",
                      .name = "Desk Headset",
                      .transport = SystemAudioTransport::bluetooth,
                      .isSelected = true}},
         .selectedID = "headset"}};
    int batteryReads = 0;
    LockAudioOutputSource output{ObservableReader(audio), [this] {
                                     ++batteryReads;
                                     return true;
                                 }};
    LockContentHubs hubs() const { return {.media = media, .timer = timer, .calendar = calendar, .output = output}; }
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
    // Moves the screen and tells the widget.
    void moveScreen(const Rect& frame);
    // The record of the card's last panel; throws while none was built.
    OverlayPanelRecord& panel() const;
    bool cardShown() const { return !panels.panels.empty() && !panel().destroyed && panel().orderedIn; }
    // The cue client's play calls so far ("play lock 0.3", ...), stops left out.
    std::vector<std::string> playedCues() const;

    FakeSignalCenter signals;
    std::unique_ptr<LockScreenWidgetController> controller;
};

}  // namespace nimbrel::testing_support
