/*
 * Drives the lock widget controller through system signals, workspace events, screen changes and
 * its heartbeat, and checks the card's panel, content, cues, report file and log. Two states have
 * to be kept apart: the latch, which lock and unlock signals move, and the session's own report,
 * which can withdraw the card while the latch stays set. The fixture supplies clocks, hubs and
 * panels, so time passes only when a test advances it. Most tests lock the session first, change
 * one input, and then send a signal or advance 750 ms to let the heartbeat see it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/lock/LockGlanceView.h"
#include "tests/app/lock/LockWidgetFixture.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/FileWriterHold.h"
#include "tests/support/FrameSteps.h"
#include "tests/support/HostileStandIns.h"
#include "tests/support/LogCapture.h"

namespace nimbrel {
namespace {

using testing_support::LockWidgetFixture;
using testing_support::playingTrack;
using Mode = OverlayPanel::InteractionMode;

// Cues are compared as whole lists, so one played twice or in the wrong order fails as well.
const std::vector<std::string> lockCue{"play lock 0.3"};
const std::vector<std::string> lockAndUnlockCues{"play lock 0.3", "play unlock 0.3"};

class LockScreenWidgetControllerTest : public LockWidgetFixture {
protected:
    // The report is set before the signal goes out, because the controller consults both: a signal
    // against an unlocked report would not leave the card up.
    void lockSession() {
        signals.reading.isScreenLocked = true;
        send(DistributedSignal::screenIsLocked);
    }
    // False both for an empty model and for content of another kind, so it can be asked before
    // anything is captured.
    bool showsMedia() const {
        const auto& content = controller->contentModel().content().value();
        return content && std::holds_alternative<LockMediaSnapshot>(*content);
    }
};

TEST_F(LockScreenWidgetControllerTest, TheLatchFollowsLockAndUnlockOnlyWithOneCaptureAndOneCueEach) {
    EXPECT_TRUE(panels.panels.empty()) << "the card's panel is made at the first lock, not at start";
    EXPECT_FALSE(cardShown());
    media.set(playingTrack());

    lockSession();
    EXPECT_TRUE(controller->isScreenLocked().value());
    EXPECT_TRUE(cardShown());
    EXPECT_TRUE(showsMedia());
    // The card is centred across the 1440 wide screen: (1440 - 320) / 2 = 560.
    EXPECT_EQ(panel().frame, (Rect{560, 198, 320, 152})) << "exactly the compact media card";
    EXPECT_EQ(panel().mode, Mode::pointer) << "a media card at rest on a locked session takes the pointer";

    send(DistributedSignal::screenLockUIIsShown);
    send(DistributedSignal::screenLockUIIsHidden);
    EXPECT_TRUE(cardShown()) << "only the unlock signal takes the card down";
    EXPECT_EQ(playedCues(), lockCue) << "a repeated lock signal plays nothing";

    signals.reading.isScreenLocked = false;
    send(DistributedSignal::screenIsUnlocked);
    EXPECT_FALSE(controller->isScreenLocked().value());
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(panel().mode, Mode::passive);
    EXPECT_FALSE(controller->contentModel().content().value().has_value());
    // A second unlock finds the latch already clear and must add no cue to the list.
    send(DistributedSignal::screenIsUnlocked);
    EXPECT_EQ(playedCues(), lockAndUnlockCues);
    // The fade-out has to run to its end before sleepers are counted, since the heartbeat is
    // expected to be gone only then.
    testing_support::stepFrames(frames, clock, 0.25);
    EXPECT_EQ(clock.pendingSleeperCount(), 0u) << "no heartbeat after the unlock, once the card has faded out";
}

// The latch and the cue do not depend on the enabled flag; the card and the heartbeat do. Because
// the latch is kept, enabling later shows the card at once, with no new signal and no time
// passing.
TEST_F(LockScreenWidgetControllerTest, ADisabledWidgetLatchesAndPlaysButShowsTheCardOnlyOnceEnabled) {
    controller->setEnabled(false);
    lockSession();
    EXPECT_TRUE(controller->isScreenLocked().value());
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(playedCues(), lockCue);
    EXPECT_EQ(clock.pendingSleeperCount(), 0u) << "no heartbeat while disabled";

    controller->setEnabled(true);
    EXPECT_TRUE(cardShown());
}

// The session's report has three values. True shows the card and false withdraws it, while an
// unknown one leaves a withdrawn card as it is. The latch stays set throughout, which is what lets
// the heartbeat bring the card back.
TEST_F(LockScreenWidgetControllerTest, TheHeartbeatWithdrawsTheCardWhileTheSessionSaysUnlockedAndBringsItBack) {
    lockSession();
    ASSERT_TRUE(cardShown());
    signals.reading.isScreenLocked = false;
    advance(Duration::milliseconds(750));
    EXPECT_FALSE(cardShown());
    EXPECT_TRUE(controller->isScreenLocked().value()) << "the latch waits for the unlock signal";
    signals.reading.isScreenLocked = std::nullopt;
    advance(Duration::milliseconds(750));
    EXPECT_FALSE(cardShown()) << "an unknown report after an unlocked one keeps the card withdrawn";
    signals.reading.isScreenLocked = true;
    advance(Duration::milliseconds(750));
    EXPECT_TRUE(cardShown());
}

TEST_F(LockScreenWidgetControllerTest, TheCardFollowsItsContentsSizeAndGivesUpThePointerForATimerOrAStoppedTrack) {
    media.set(playingTrack());
    lockSession();
    ASSERT_EQ(panel().mode, Mode::pointer);
    // With the track gone and an event ten minutes away, the next heartbeat swaps the media card
    // for the calendar card. The panel is then resized from 320 to 360 and stops taking the
    // pointer.
    media.set(std::nullopt);
    calendar.setEnabled(true);
    calendar.setSourceState(CalendarHub::SourceState::active);
    const double now = wallClock.now().secondsSinceReferenceDate();
    calendar.setNext(CalendarContent{.title = "Standup", .startDate = {now + 600}, .endDate = {now + 1800}});
    advance(Duration::milliseconds(750));
    EXPECT_DOUBLE_EQ(panel().frame.width, 360) << "the calendar card is wider, and its panel stands on it";
    EXPECT_EQ(panel().outline.boundingRect(), QRectF(0, 0, panel().frame.width, panel().frame.height))
        << "the card's outline fills its panel";
    EXPECT_EQ(panel().mode, Mode::passive);
}

// A lock with nothing to show still presents the card's panel, cut to nothing: no black or bare glass
// stands over the screen. Once there is something to show, the card has its shape.
TEST_F(LockScreenWidgetControllerTest, ACardWithNothingToShowShowsNothingOfItsPanel) {
    lockSession();
    ASSERT_TRUE(cardShown());
    EXPECT_FALSE(controller->contentModel().content().value().has_value());
    EXPECT_TRUE(panel().outline.isEmpty());

    // The panel is already up, so the track needs no new lock: the heartbeat refreshes the
    // content, and the outline grows from nothing to the whole panel.
    media.set(playingTrack());
    advance(Duration::milliseconds(750));
    ASSERT_TRUE(showsMedia());
    EXPECT_EQ(panel().outline.boundingRect(), QRectF(0, 0, panel().frame.width, panel().frame.height));
}

// Each row changes at most one thing after the card is up, then asks for an action. A row that
// passes must reach the performer exactly once, and a refused one not at all.
TEST_F(LockScreenWidgetControllerTest, TransportActionsPassOnlyTheirGates) {
    const struct {
        const char* name;
        HUDActionKind action;
        std::function<void(LockScreenWidgetControllerTest&)> arrange;
        bool passes;
    } cases[] = {
        {"play/pause", HUDActionKind::mediaPlayPause(), [](auto&) {}, true},
        {"next", HUDActionKind::mediaNextTrack(), [](auto&) {}, true},
        {"previous", HUDActionKind::mediaPreviousTrack(), [](auto&) {}, true},
        {"shuffle of a player that reports it", HUDActionKind::mediaToggleShuffle(), [](auto&) {}, true},
        {"shuffle of a player that does not", HUDActionKind::mediaToggleShuffle(),
         [](auto& test) {
             MediaContent track = playingTrack();
             track.shuffleEnabled = std::nullopt;
             test.media.set(track);
         },
         false},
        {"seek", HUDActionKind::mediaSeek(10), [](auto&) {}, false},
        {"open the player", HUDActionKind::mediaOpenApp(), [](auto&) {}, false},
        {"a command still running", HUDActionKind::mediaPlayPause(),
         [](auto& test) { test.media.beginAction(MediaAction::playPause()); }, false},
        {"the track changed under the card", HUDActionKind::mediaNextTrack(),
         [](auto& test) { test.media.set(playingTrack("track-2")); }, false},
        {"the session's report unknown", HUDActionKind::mediaPlayPause(),
         [](auto& test) { test.signals.reading.isScreenLocked = std::nullopt; }, false},
        {"the widget disabled", HUDActionKind::mediaPlayPause(), [](auto& test) { test.controller->setEnabled(false); },
         false},
    };
    // The order in the loop matters. The track is set afresh and the session locked before arrange
    // runs, so the card holds its snapshot when the row changes the world under it. No time passes
    // before the action, so no heartbeat can refresh that snapshot: with track-2 in the hub, the
    // card still stands for the earlier track.
    for (const auto& c : cases) {
        media.set(playingTrack());
        lockSession();
        performed.clear();
        c.arrange(*this);
        controller->performLockMediaAction(c.action);
        EXPECT_EQ(performed.size(), c.passes ? 1u : 0u) << c.name;
        // Undoes what a row may have left behind: the latch, the disabled flag and a command still
        // running. Without this a later row could be refused for an earlier row's reason.
        signals.reading.isScreenLocked = false;
        send(DistributedSignal::screenIsUnlocked);
        controller->setEnabled(true);
        media.finishAction(MediaAction::playPause(), MediaActionResult::success, media.actionRevision());
    }
}

TEST_F(LockScreenWidgetControllerTest, StopClearsTheLatchSilentlyAndDropsThePanelAndStartCatchesALockedSession) {
    lockSession();
    controller->stop();
    EXPECT_FALSE(controller->isScreenLocked().value());
    EXPECT_TRUE(panel().destroyed);
    EXPECT_EQ(playedCues(), lockCue) << "no unlock cue";
    EXPECT_EQ(cues.calls.back(), "stop") << "the playing cue is silenced";
    // Only the signal is sent; the report still says locked. That is why the start below finds a
    // locked session and latches without hearing a lock signal.
    send(DistributedSignal::screenIsUnlocked);
    EXPECT_EQ(playedCues(), lockCue) << "a stopped widget hears nothing";

    controller->start();
    EXPECT_TRUE(controller->isScreenLocked().value()) << "a session already locked at start counts as a lock";
    EXPECT_TRUE(cardShown());
}

// Workspace events make the controller read the session's report again. Resigning while locked
// sets the latch, but becoming active while unlocked only withdraws the card, since clearing the
// latch is left to the unlock signal.
TEST_F(LockScreenWidgetControllerTest, TheSessionWakesAndScreensReCheckTheCard) {
    media.set(playingTrack());
    // No lock signal is sent here, so the latch can come only from the workspace event together
    // with this report.
    signals.reading.isScreenLocked = true;
    workspace.send(WorkspaceEvent::sessionDidResignActive);
    EXPECT_TRUE(controller->isScreenLocked().value()) << "the session resigning while locked is a lock";
    EXPECT_TRUE(cardShown());
    EXPECT_EQ(playedCues(), lockCue);

    signals.reading.isScreenLocked = false;
    workspace.send(WorkspaceEvent::sessionDidBecomeActive);
    EXPECT_FALSE(cardShown()) << "the session back and unlocked withdraws the card";
    EXPECT_TRUE(controller->isScreenLocked().value());
    EXPECT_GT(clock.pendingSleeperCount(), 0u) << "the heartbeat goes on polling";

    signals.reading.isScreenLocked = true;
    workspace.send(WorkspaceEvent::didWake);
    EXPECT_TRUE(cardShown()) << "a wake while latched re-presents at once";

    // The card is centred again on the wider screen: (1920 - 320) / 2 = 800.
    moveScreen({0, 0, 1920, 1080});
    EXPECT_EQ(panel().frame, (Rect{800, 238, 320, 152})) << "re-placed at rest on the new screen";
    EXPECT_TRUE(cardShown());

    signals.reading.isScreenLocked = false;
    send(DistributedSignal::screenIsUnlocked);
    workspace.send(WorkspaceEvent::didWake);
    // The panel outlives the unlock, so a screen change still moves it, back to 560, without
    // showing it.
    moveScreen({0, 0, 1440, 900});
    EXPECT_FALSE(cardShown()) << "neither a wake nor a screen change shows the card while unlatched";
    EXPECT_EQ(panel().frame, (Rect{560, 198, 320, 152}));

    controller->stop();
    signals.reading.isScreenLocked = true;
    workspace.send(WorkspaceEvent::sessionDidResignActive);
    EXPECT_FALSE(controller->isScreenLocked().value()) << "a stopped widget hears no workspace";
    // The screen observer must be gone after the stop as well; a screen change then has no panel
    // to place.
    EXPECT_NO_THROW(moveScreen({0, 0, 800, 600}));
}

TEST_F(LockScreenWidgetControllerTest, APresentationWritesWhereTheCardStandsWhenThatChanged) {
    const std::filesystem::path report = storage / "Nimbrel" / "lock-space-diagnostics.txt";
    // Holding the writer keeps the report from being written during the lock, so the missing
    // folder below shows that presenting the card does no file work of its own.
    testing_support::FileWriterHold hold(*writer);
    lockSession();
    ASSERT_TRUE(cardShown());
    EXPECT_FALSE(std::filesystem::exists(storage / "Nimbrel")) << "the folder is made on the file writer";
    hold.release();
    // The report comes to say where the card stands.
    const auto comesToSay = [&](const std::string& screenAndCard) {
        // The whole file is compared, so each report replaces the one before it and nothing is
        // appended.
        const std::string expected = "card window: override-redirect, stacked above other windows\n" + screenAndCard;
        return testing_support::waitUntil([&] { return testing_support::fileContent(report) == expected; });
    };
    // The panel's frame counts up from the bottom of the screen and the report counts down from
    // the top: 900 - 198 - 152 = 550.
    EXPECT_TRUE(comesToSay("screen: 1440x900\ncard: 320x152+560+550 on that screen"))
        << testing_support::fileContent(report);

    // Counted only after the first report has been seen in the file, so that write cannot be
    // mistaken for one caused by the steps below.
    const int writes = files->writes;
    advance(Duration::milliseconds(750));
    send(DistributedSignal::screenLockUIIsShown);
    workspace.send(WorkspaceEvent::didWake);
    ASSERT_TRUE(cardShown());
    // Waits for the writer to finish what was queued; otherwise a late write could slip past the
    // count.
    EXPECT_TRUE(writer->waitUntilWritten(std::chrono::steady_clock::now() + std::chrono::minutes(1)));
    EXPECT_EQ(files->writes, writes) << "neither heartbeats nor presentations at the same place write";

    // A new place is written again: 1080 - 238 - 152 = 690 from the top.
    moveScreen({0, 0, 1920, 1080});
    EXPECT_TRUE(comesToSay("screen: 1920x1080\ncard: 320x152+800+690 on that screen"))
        << testing_support::fileContent(report);
}

// Something else stands at the report's path, so writing fails. It must be left untouched, and the
// refusal must be logged once however many reports are refused in a row.
TEST_F(LockScreenWidgetControllerTest, AReportThatCannotBeWrittenIsLoggedOnceAndItsFileLeftAsItWas) {
    const std::filesystem::path report = storage / "Nimbrel" / "lock-space-diagnostics.txt";
    std::filesystem::create_directories(report.parent_path());
    lockSession();
    // Grows by 100 before each move and is never reset between rounds, because a card at an
    // unchanged place asks for no report. The first round uses 1540, 1640 and 1740, the second
    // goes on from 1840.
    double width = 1440;
    for (const auto& standIn : {testing_support::hostileStandIns()[0], testing_support::hostileStandIns()[1]}) {
        // A report written first: the log forgets an earlier refusal.
        std::filesystem::remove(report);
        moveScreen({0, 0, width += 100, 900});
        EXPECT_TRUE(writer->waitUntilWritten(std::chrono::steady_clock::now() + std::chrono::minutes(1)));
        std::filesystem::remove(report);
        standIn.place(report);
        testing_support::LogCapture log;
        // Two new places: two reports asked for, the refusal logged once.
        for (int place = 0; place < 2; ++place)
            moveScreen({0, 0, width += 100, 900});
        ASSERT_TRUE(cardShown()) << standIn.name;
        EXPECT_TRUE(writer->waitUntilWritten(std::chrono::steady_clock::now() + std::chrono::minutes(1)));
        EXPECT_TRUE(standIn.isInPlace(report)) << standIn.name;
        EXPECT_EQ(std::ranges::count(log.lines(), std::string("lock card report could not be written; left as it was"),
                                     &testing_support::LogLine::message),
                  1)
            << standIn.name;
    }
}

TEST_F(LockScreenWidgetControllerTest, ATracksSnapshotNamesTheDefaultOutputAndTheBatteryIsAskedOnce) {
    media.set(playingTrack());
    lockSession();
    ASSERT_TRUE(showsMedia());
    // Reads the output from the model's current content, and so expects a media card to be up.
    const auto named = [&] {
        return std::get<LockMediaSnapshot>(*controller->contentModel().content().value()).output;
    };
    EXPECT_EQ(named(), (LockAudioOutput{.name = "Desk Headset",
                                        .transport = SystemAudioTransport::bluetooth,
                                        .symbol = "headphones"}));
    SystemAudioControlState state = audio.value();
    state.selectedID = "speakers";
    audio.set(state);
    advance(Duration::milliseconds(750));
    EXPECT_EQ(
        named(),
        (LockAudioOutput{.name = "Speakers", .transport = SystemAudioTransport::builtIn, .symbol = "laptopcomputer"}))
        << "each refresh reads the output again";
    // With nothing selected the track stays on the card, but its output becomes empty instead of
    // keeping the last name.
    state.selectedID.reset();
    audio.set(state);
    advance(Duration::milliseconds(750));
    EXPECT_EQ(named(), std::nullopt) << "no default output";
    // One lock and two heartbeat refreshes have passed by now: the output was read again each
    // time, the battery only at the first.
    EXPECT_EQ(batteryReads, 1);
}

TEST_F(LockScreenWidgetControllerTest, TheHeartbeatLogsItsStateOnlyWhenItChangesAndAfreshAfterARestart) {
    testing_support::LogCapture log;
    const auto stateLines = [&] {
        std::vector<std::string> lines;
        for (const auto& line : log.lines()) {
            // The prefix is 21 characters long with its trailing space, so what remains is the
            // state alone and can be compared between lines.
            if (line.message.starts_with("lock heartbeat state ")) lines.push_back(line.message.substr(21));
        }
        return lines;
    };
    lockSession();
    // Two heartbeats with nothing changed between them must leave a single line.
    advance(Duration::milliseconds(750));
    advance(Duration::milliseconds(750));
    ASSERT_EQ(stateLines().size(), 1u);
    EXPECT_EQ(stateLines()[0],
              "latch=true system=true veto=false content=empty panelVisible=true input=false placement=unavailable "
              "materialPreference=clear frost=0 effectiveMaterial=legacy nativeMaterial=false "
              "opaqueAccessibility=false size=compact");
    signals.reading.isScreenLocked = false;
    advance(Duration::milliseconds(750));
    EXPECT_EQ(stateLines().size(), 2u) << "withdrawn";

    // Unlocking ends the heartbeat and locking starts a new one that remembers no earlier state,
    // so a third line appears although it equals the first.
    send(DistributedSignal::screenIsUnlocked);
    lockSession();
    advance(Duration::milliseconds(750));
    EXPECT_EQ(stateLines().size(), 3u);
    EXPECT_EQ(stateLines()[2], stateLines()[0]) << "the same state, logged again after a restart";
}

// Follows a real click from the card through the glance view to the controller, which lets it pass
// to the performer. The other action test calls the controller directly and would miss a broken
// connection here.
TEST_F(LockScreenWidgetControllerTest, TheCardsButtonsReachTheControllersGates) {
    media.set(playingTrack());
    lockSession();
    auto* glance = dynamic_cast<LockGlanceView*>(panel().content.get());
    ASSERT_NE(glance, nullptr);
    auto* card = dynamic_cast<LockMediaCardView*>(glance->cardBody());
    ASSERT_NE(card, nullptr);
    glance->resize(372, 204);
    glance->show();
    card->resize(292, 124);
    // The slot rectangles are read after the card has its final size, so the click lands in the
    // middle of the third slot, which is play/pause.
    testing_support::click(*card, card->slotRects()[2].center());
    EXPECT_EQ(performed, (std::vector{HUDActionKind::mediaPlayPause()}));
}

}  // namespace
}  // namespace nimbrel
