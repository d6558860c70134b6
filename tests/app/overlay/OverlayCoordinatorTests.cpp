/*
 * Runs the overlay coordinator against recorded panels and a scripted pointer, workspace and
 * announcer, with a real store and main loop driven by hand. Settings, displays and application or
 * session changes decide which displays have an active controller, which keep a parked one, and
 * whether the store is hidden. Pointer presses and drags go the other way, from the coordinator
 * into the store's mode. Much of this is finished on the main loop, so tests run it until idle
 * before they read the outcome, and some act before that turn on purpose.
 */
#include "app/overlay/OverlayCoordinator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/expanded/ModulePresentation.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "core/events/HUDEvent.h"
#include "platform/simulated/SimulatedDisplayNotches.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/app/overlay/OverlayViewFixture.h"
#include "tests/core/display/DisplayFixtures.h"
#include "tests/support/EventBuilder.h"
#include "tests/support/FakePointerClient.h"
#include "tests/support/FakeWorkspaceEventsClient.h"
#include "tests/support/RecordingAnnouncer.h"
#include "tests/support/RecordingOverlayPanelClient.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;

// Two displays, the built-in one with its housing on the left and a plain one to its right; the
// pointer rests far from both islands.
class OverlayCoordinatorTest : public OverlayViewFixture {
protected:
    // The coordinator already exists when this body runs, but it asks for the displays through a
    // callback, so filling the list here is early enough as long as start() comes later. The
    // snapshots are edited before they are copied into the list; later edits to the two members
    // would not reach it.
    OverlayCoordinatorTest() {
        builtIn.displayUUID = "built-in";
        external.frame = {1512, 0, 1920, 1080};
        external.visibleFrame = {1512, 0, 1920, 1055};
        external.displayUUID = "external";
        displays = {builtIn, external};
        pointer.placeSilently({700, 400});
        store->startConsuming();
        main.runUntilIdle();
    }

    // Stops the coordinator while the fakes it refers to are still alive, then lets work already
    // queued on the main loop finish.
    ~OverlayCoordinatorTest() override {
        coordinator->stop();
        main.runUntilIdle();
    }

    // The policy is in place before the coordinator starts, so its first pass over the displays
    // uses it. The other display settings are left as the test set them.
    void start(DisplayPolicy policy = DisplayPolicy::allDisplays()) {
        coordinator->displaySettings.policy = std::move(policy);
        coordinator->start();
        main.runUntilIdle();
    }

    // Looks among the active controllers only: at() throws for a display that is parked or
    // retired.
    const OverlayWindowController& active(const std::string& key) const { return *coordinator->controllers().at(key); }

    // A failed ASSERT here leaves this helper but not the calling test, which then goes on and
    // fails on its own checks.
    void openIsland() {
        store->apply(HUDInput::clickActivated());
        main.runUntilIdle();
        ASSERT_EQ(store->mode().value().kind(), HUDMode::Kind::expanded);
    }

    // Every call makes a new identity, so two events with the same key are different events that
    // share nothing but what the key groups.
    HUDEvent event(const std::string& key) {
        return EventBuilder{.id = Uuid::random(), .semanticKey = key, .createdAt = time.now()}.build();
    }

    DisplaySnapshot builtIn = testing_support::notchedDisplay();
    DisplaySnapshot external = testing_support::plainDisplay();
    std::vector<DisplaySnapshot> displays;
    testing_support::RecordingOverlayPanelClient panels;
    testing_support::FakePointerClient pointer;
    testing_support::FakeWorkspaceEventsClient workspace;
    testing_support::RecordingAnnouncer announcer;
    SimulatedSystem system;
    SimulatedDisplayNotches notches{system, std::make_shared<ManualExecutor>()};
    // The display list is read afresh through the callback, so a test simulates plugging and
    // unplugging by assigning to displays and then causing a rebuild.
    std::shared_ptr<OverlayCoordinator> coordinator =
        OverlayCoordinator::create(surfaceEnvironment(), {.panels = panels,
                                                          .pointer = pointer,
                                                          .workspace = workspace,
                                                          .announcer = announcer,
                                                          .notches = notches,
                                                          .displays = [this] { return displays; }});
};

TEST_F(OverlayCoordinatorTest, EachChosenDisplayGetsAPanelAndTheOthersAreParkedOrRetired) {
    coordinator->displaySettings.disabledDisplayUUIDs = {"external"};
    start();
    ASSERT_EQ(coordinator->controllers().size(), 1U);
    EXPECT_TRUE(coordinator->controllers().contains("built-in"));
    // A disabled display is neither active nor parked.
    EXPECT_TRUE(coordinator->dormantControllers().empty());
    EXPECT_TRUE(coordinator->carriesNotchedDisplay());
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::compact);
    // Panels are recorded in the order they were made; index 0 stays the built-in display's
    // through the whole test.
    EXPECT_TRUE(panels.panels.at(0)->orderedIn);

    coordinator->displaySettings.disabledDisplayUUIDs = {};
    coordinator->displaySettings.policy = DisplayPolicy::fixed("external");
    // Changed settings or displays take effect here with a rebuild, not on assignment.
    coordinator->rebuild();
    EXPECT_TRUE(coordinator->controllers().contains("external"));
    EXPECT_TRUE(coordinator->dormantControllers().contains("built-in"));
    EXPECT_FALSE(panels.panels.at(0)->orderedIn);

    // The built-in display comes back into use with the panel it had.
    coordinator->displaySettings.policy = DisplayPolicy::allDisplays();
    coordinator->rebuild();
    EXPECT_EQ(coordinator->controllers().size(), 2U);
    // Still two panels ever made: the parked controller was brought back, not replaced by a new
    // one.
    EXPECT_EQ(panels.panels.size(), 2U);

    // A disconnected display's controller is retired; with none left the store is deactivated.
    displays = {builtIn};
    coordinator->rebuild();
    // Either sign of retirement will do, a destroyed panel or one whose content is gone.
    EXPECT_TRUE(panels.panels.at(1)->destroyed || !panels.panels.at(1)->content);
    displays.clear();
    coordinator->rebuild();
    main.runUntilIdle();
    EXPECT_TRUE(coordinator->controllers().empty());
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::hidden);
}

TEST_F(OverlayCoordinatorTest, AnExcludedApplicationInFrontParksTheIslandUntilAnotherOneIsInFront) {
    coordinator->displaySettings.hiddenInApplicationIDs = {"com.example.presenter"};
    start();
    // Kept as an address, so the later comparison shows that the very same controller returns from
    // parking and not an equal one.
    const OverlayWindowController* const before = &active("built-in");

    workspace.frontmost = "com.example.presenter";
    workspace.send(WorkspaceEvent::applicationActivated);
    main.runUntilIdle();
    EXPECT_TRUE(coordinator->hiddenForExcludedApplication());
    EXPECT_TRUE(coordinator->controllers().empty());
    EXPECT_EQ(coordinator->dormantControllers().size(), 2U);
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::hidden);

    workspace.frontmost = "com.example.editor";
    workspace.send(WorkspaceEvent::applicationActivated);
    main.runUntilIdle();
    EXPECT_EQ(&active("built-in"), before);
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::compact);

    // Between two applications that are not excluded nothing is rebuilt.
    const std::size_t created = panels.panels.size();
    // A probe: the list now holds one display, so any rebuild would drop the external controller.
    // The count of 2 below proves that none took place.
    displays = {builtIn};
    workspace.frontmost = "com.example.browser";
    workspace.send(WorkspaceEvent::applicationActivated);
    main.runUntilIdle();
    EXPECT_EQ(coordinator->controllers().size(), 2U);
    EXPECT_EQ(panels.panels.size(), created);
}

// While the session is inactive a rebuild does nothing, even though a display has gone: both
// controllers remain. The change is picked up when the session becomes active again, which leaves
// one.
TEST_F(OverlayCoordinatorTest, AnotherSessionOnTheConsoleLeavesThePanelsAlone) {
    start();
    workspace.sessionActive = false;
    workspace.send(WorkspaceEvent::sessionDidResignActive);
    main.runUntilIdle();
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::hidden);
    displays = {builtIn};
    coordinator->rebuild();
    EXPECT_EQ(coordinator->controllers().size(), 2U);

    workspace.sessionActive = true;
    workspace.send(WorkspaceEvent::sessionDidBecomeActive);
    main.runUntilIdle();
    EXPECT_EQ(coordinator->controllers().size(), 1U);
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::compact);
}

// After the start, "volume" is announced at 3 s and held back at 4.5 s, 1.5 s later. "power" is
// announced at 4.5 s, as another key does not block it, and again at 6.5 s: a gap of exactly 2 s
// is long enough. That makes 3.
TEST_F(OverlayCoordinatorTest, AnEventIsAnnouncedOnceWithinTwoSecondsOfTheSameKey) {
    coordinator->announceIfAppropriate(event("volume"));
    EXPECT_TRUE(announcer.announcements.empty()) << "nothing is posted without a panel";
    start();
    // Moves past the two seconds, so the event offered before there was a panel cannot affect the
    // count.
    time.advance(Duration::seconds(3));
    coordinator->announceIfAppropriate(event("volume"));
    time.advance(Duration::milliseconds(1500));
    coordinator->announceIfAppropriate(event("volume"));
    coordinator->announceIfAppropriate(event("power"));
    time.advance(Duration::milliseconds(2000));
    coordinator->announceIfAppropriate(event("power"));
    ASSERT_EQ(announcer.announcements.size(), 3U);
    EXPECT_EQ(announcer.announcements[0].priority, AnnouncementPriority::medium);
}

TEST_F(OverlayCoordinatorTest, EachEventTheStorePresentsIsAnnounced) {
    start();
    const HUDEvent presented = event("volume");
    // Goes in through the router and not through announceIfAppropriate, to show that the
    // coordinator follows the store's active event by itself.
    router->submit(presented);
    main.runUntilIdle();
    ASSERT_EQ(store->activeEvent().value(), presented);
    EXPECT_EQ(announcer.announcements,
              (std::vector<testing_support::RecordingAnnouncer::Announcement>{
                  {ModulePresentation::accessibilityLabel(presented).toStdString(), AnnouncementPriority::medium}}));
}

TEST_F(OverlayCoordinatorTest, APressElsewhereCollapsesTheExpandedIslandButNotAPinnedOne) {
    start(DisplayPolicy::builtIn());
    openIsland();
    // On the island the press does nothing, also on a page far taller than the island's resting frame.
    OverlayLayoutModel& layout = active("built-in").layout();
    constexpr double tallPage = 400;
    layout.setRenderedExpandedHeight(tallPage);
    const Rect frame = active("built-in").frames().expanded;
    // Here y grows upwards, so maxY minus the page height is the island's rendered bottom edge,
    // and the pointer is 4 points inside it. Using the resting frame would count this as a press
    // elsewhere.
    pointer.placeSilently({frame.midX(), frame.maxY() - tallPage + 4});
    pointer.press(PointerButton::left);
    main.runUntilIdle();
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::expanded);

    // A press on the island's bottom band (its page dots) changes the page, and the island shrinks
    // above the pointer before the main loop turns: the press still came on the island.
    pointer.placeSilently({frame.midX(), frame.maxY() - tallPage + 2});
    pointer.press(PointerButton::left);
    // The island is now 100 tall while the press was 398 below its top. Where the press fell must
    // therefore be decided when it arrives; decided in the later turn, it would close the island.
    layout.setRenderedExpandedHeight(tallPage / 4);
    main.runUntilIdle();
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::expanded);

    pointer.placeSilently({100, 100});
    // Pins the open island first, so the press outside has no effect. After the second toggle a
    // press at the same place closes it, which shows that pinning made the difference.
    store->apply(HUDInput::pinToggled());
    pointer.press(PointerButton::right);
    main.runUntilIdle();
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::pinned);

    store->apply(HUDInput::pinToggled());
    pointer.press(PointerButton::left);
    main.runUntilIdle();
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::compact);
}

// The collapse of a press runs a main-loop turn after it: the tray menu's "Show Island" opens the island
// in that turn, after the press that picked it.
TEST_F(OverlayCoordinatorTest, APressClosesOnlyTheOpeningItCameInAndNeverFromTheProgramsOwnWindows) {
    struct Case {
        const char* name;
        bool openAtThePress;
        bool onOwnWindow;
        // What happens between the press and the main loop's turn.
        int hotKeyTogglesBeforeTheTurn;
    };
    const Case cases[] = {
        {"pressed on another program while closed, opened before the turn", false, false, 1},
        {"pressed on another program while open, closed and opened again before the turn", true, false, 2},
        {"pressed on the program's own tray icon while open", true, true, 0},
        {"pressed on the program's own menu while closed, opened by its item", false, true, 1},
    };
    start(DisplayPolicy::builtIn());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        if (test.openAtThePress) {
            openIsland();
        }
        pointer.placeSilently({100, 100});
        pointer.press(PointerButton::left, test.onOwnWindow);
        // The toggles come before the main loop runs, so they fall between the press and the
        // collapse it may have queued.
        for (int toggle = 0; toggle < test.hotKeyTogglesBeforeTheTurn; ++toggle) {
            store->toggleViaHotkey();
        }
        main.runUntilIdle();
        EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::expanded);
        // Closes the island again, so the next row starts from compact whatever this one did.
        store->apply(HUDInput::collapseRequested());
        main.runUntilIdle();
    }
}

TEST_F(OverlayCoordinatorTest, EndingADragOutOfTheShelfKeepsTheIslandOpenOnlyUnderThePointer) {
    start(DisplayPolicy::builtIn());
    openIsland();
    store->beginOutboundDrag();
    const Rect island = active("built-in").layout().renderedExpandedGlobal();
    // The pointer is moved without an event, so the coordinator must ask for its position when the
    // drag ends and cannot rely on the last reported movement.
    pointer.placeSilently({island.midX(), island.y + 4});
    coordinator->endShelfOutboundDrag();
    // Read before the main loop runs: ending the drag settles whether the pointer is inside at
    // once, and the monitor agrees with the coordinator.
    EXPECT_TRUE(coordinator->pointerInside());
    EXPECT_TRUE(coordinator->pointerMonitor().isInside());
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::expanded);

    store->beginOutboundDrag();
    pointer.placeSilently({100, 100});
    coordinator->endShelfOutboundDrag();
    main.runUntilIdle();
    EXPECT_FALSE(coordinator->pointerInside());
    EXPECT_FALSE(store->outboundDragIsActive().value());
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::compact);
}

// Negative insets enlarge a rectangle, so the areas that keep the island open are wider than the
// shapes themselves. With no compact signal, only the thin quiet strip lets the pointer in. During
// a peek either shape does: the peek at (60, 50, 280, 50) grows by 4 to (56, 46, 288, 58). The
// stay zone joins both shapes before growing, so crossing from one to the other does not leave it.
TEST_F(OverlayCoordinatorTest, TheZonesFollowTheModeAndTheCompactSignal) {
    HUDFrames frames = OverlayViewFixture::frames(false);
    frames.quietEntryZone = {150, 96, 100, 4};
    const Rect peek{60, 50, 280, 50};
    const Rect expanded{20, 0, 360, 100};

    PointerZones quiet;
    OverlayCoordinator::addZones(quiet, HUDMode::Kind::compact, false, frames, peek, expanded);
    EXPECT_EQ(quiet.enter, std::vector<Rect>{frames.quietEntryZone});
    EXPECT_EQ(quiet.stay, std::vector<Rect>{frames.compact.insetBy(-6, -2)});

    PointerZones peeking;
    OverlayCoordinator::addZones(peeking, HUDMode::Kind::peek, true, frames, peek, expanded);
    EXPECT_EQ(peeking.enter, (std::vector<Rect>{frames.compact.insetBy(-6, -2), peek.insetBy(-4, -4)}));
    EXPECT_EQ(peeking.stay, std::vector<Rect>{peek.unionWith(frames.compact).insetBy(-12, -8)});

    PointerZones open;
    OverlayCoordinator::addZones(open, HUDMode::Kind::pinned, true, frames, peek, expanded);
    EXPECT_EQ(open.stay, std::vector<Rect>{expanded.unionWith(frames.compact).insetBy(-12, -10)});
    // The expanded frame starts at x = 20. A point 5 outside it still counts as on the island, and
    // one 15 outside does not, so a press just beyond the edge is not taken as a press elsewhere.
    EXPECT_TRUE(OverlayCoordinator::isOnOpenIsland({15, 50}, frames, expanded));
    EXPECT_FALSE(OverlayCoordinator::isOnOpenIsland({5, 50}, frames, expanded));
}

}  // namespace
}  // namespace nimbrel
