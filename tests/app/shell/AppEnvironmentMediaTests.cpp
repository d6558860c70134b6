// The music players in the running program: the media source runs while a player is switched on, its
// now-playing peek reaches the island, the dispatcher's media actions reach the player, and the
// workspace's events (the application in front, a wake) reach the source. The players are the simulated
// engine's, whose scripts run on the runners' own threads, so the tests run the main thread's work until
// the answer has come back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/shell/ActionDispatcher.h"
#include "app/sources/MediaHub.h"
#include "app/sources/MediaProviderStatusState.h"
#include "tests/app/harness/AppEnvironmentHarness.h"
#include "tests/support/ConditionWait.h"

namespace nimbrel {
namespace {

using testing_support::AppEnvironmentHarness;

constexpr const char* music = "org.gnome.Music";

class MediaInTheProgramTest : public testing::Test {
protected:
    void SetUp() override {
        harness.workspace->installed = {music};
        harness.workspace->running = {music};
        harness.simulatedSystem.update([](SimulatedSystemState& state) {
            state.applications.installed = {music};
            state.applications.running = {music};
            state.players.music = SimulatedPlayerState{
                .playback = SimulatedPlayerState::Playback::playing,
                .tracks = {{.name = "First Light", .artist = "Ada", .durationSeconds = 200, .id = "t1"},
                           {.name = "Second Wind", .artist = "Ada", .durationSeconds = 180, .id = "t2"}},
            };
        });
    }

    // Runs the main thread's work, without moving the clock, until `holds`; false when it never does.
    bool runUntil(const std::function<bool()>& holds) {
        return testing_support::waitUntil(holds, [this] {
            harness.run();
            return false;
        });
    }

    const MediaHub& hub() { return harness.provided<const MediaHub>(); }
    std::string shownTitle() {
        const auto& content = hub().content().value();
        return content ? content->title : "";
    }

    // Switches Music on, starts the program and waits for the playing track to show.
    void startWithMusicPlaying() {
        harness.edit([](SettingsSchema& s) { s.sources.otherPlayersEnabled = true; });
        harness.startAndSettle();
        ASSERT_TRUE(runUntil([&] { return shownTitle() == "First Light"; }));
    }

    AppEnvironmentHarness harness;
};

TEST_F(MediaInTheProgramTest, NothingRunsWhileNoPlayerIsSwitchedOn) {
    harness.startAndSettle();
    harness.advance(Duration::seconds(11));

    EXPECT_FALSE(harness.provided<const MediaProviderStatusState>().enabled().value());
    EXPECT_FALSE(hub().content().value());
}

TEST_F(MediaInTheProgramTest, APlayingTrackPeeksAndShowsInTheHub) {
    startWithMusicPlaying();

    ASSERT_TRUE(runUntil([&] { return harness.activeEvent().has_value(); }));
    EXPECT_EQ(harness.activeEvent()->semanticKey(), "media.nowplaying");
    EXPECT_TRUE(harness.provided<const MediaProviderStatusState>().enabled().value());

    harness.edit([](SettingsSchema& s) { s.sources.otherPlayersEnabled = false; });
    EXPECT_FALSE(hub().content().value()) << "switching the shown player off clears the card at once";
}

TEST_F(MediaInTheProgramTest, TheDispatchersMediaActionsReachThePlayer) {
    startWithMusicPlaying();

    harness.provided<ActionDispatcher>().perform({.kind = HUDActionKind::mediaNextTrack()});

    const auto done = MediaHub::ActionPhase::completed(MediaAction::nextTrack(), MediaActionResult::success);
    ASSERT_TRUE(runUntil([&] { return hub().actionPhase().value() == done; }));
    EXPECT_EQ(harness.simulatedSystem.state().players.music.currentTrack, 1u);
}

TEST_F(MediaInTheProgramTest, AWakeAsksThePlayersAgainAtOnce) {
    startWithMusicPlaying();
    harness.simulatedSystem.update([](SimulatedSystemState& state) { state.players.music.currentTrack = 1; });
    harness.run();
    EXPECT_EQ(shownTitle(), "First Light") << "the next poll is seconds away";

    harness.workspaceEvents->send(WorkspaceEvent::didWake);

    EXPECT_TRUE(runUntil([&] { return shownTitle() == "Second Wind"; }));
}

TEST_F(MediaInTheProgramTest, TheCardHidesWhileItsPlayerIsInFrontWhenTheSettingsAskForIt) {
    harness.edit([](SettingsSchema& s) { s.activities.media.hideWhileSourceAppIsActive = true; });
    startWithMusicPlaying();

    harness.workspace->frontmost = music;
    harness.workspaceEvents->send(WorkspaceEvent::applicationActivated);
    EXPECT_TRUE(hub().isSuppressedBySourceApp().value());

    harness.workspace->frontmost = "org.gnome.Nautilus";
    harness.workspaceEvents->send(WorkspaceEvent::applicationActivated);
    EXPECT_FALSE(hub().isSuppressedBySourceApp().value());
}

}  // namespace
}  // namespace nimbrel
