/*
 * Exercises the strip of live activity chips at three depths: with hand-built inputs, through the
 * gathering functions that read hubs and a wall clock, and inside a whole Now page over live hubs.
 * Inputs decide which chips exist and what they say; a pressed chip writes to the navigation
 * model, and the highlight follows that model back. The clocks are manual, so springs, countdowns
 * and minute labels move only when a test advances the clock they depend on. Work posted to the
 * manual executor has to be run before the page is read.
 */
#include "app/expanded/LiveActivityStripView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QAccessible>

#include "app/calendar/CalendarDate.h"
#include "app/calendar/CalendarHub.h"
#include "app/design/HUDNavigationModel.h"
#include "app/expanded/LiveActivityChip.h"
#include "app/expanded/LiveActivityGathering.h"
#include "app/expanded/NowPagePresentation.h"
#include "app/expanded/NowPageView.h"
#include "app/shell/HUDStore.h"
#include "app/sources/MediaHub.h"
#include "app/sources/TimerSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/EventRouter.h"
#include "core/events/PresentationPolicy.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "tests/app/expanded/ExpandedEnvironmentFixture.h"
#include "tests/app/expanded/ExpandedViewFixture.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using K = LiveActivityKind;

// Something of every kind is live: a meeting in two minutes, a running timer, a track and the shelf.
LiveActivityStripInputs everythingLive() {
    // Dates count seconds, so the meeting starts 120 seconds after this instant and ends 1800
    // seconds after it.
    constexpr Date now{800'000'000};
    // The shelf is live through its clipboard entries alone: no files and two entries give the
    // count 2 in its label, and pressing that chip opens the clipboard section.
    return {.media = MediaContent{.title = "Song"},
            .timerPhase = TimerSnapshot::Phase::running,
            .timerRemaining = Duration::seconds(65),
            .nextCalendarEvent = CalendarContent{.startDate = Date{now.secondsSinceReferenceDate + 120},
                                                 .endDate = Date{now.secondsSinceReferenceDate + 1800},
                                                 .joinURLString = "https://meet.example/x"},
            .shelfFileCount = 0,
            .clipboardEntryCount = 2,
            .now = now};
}

class LiveActivityStripTest : public ExpandedViewFixture {
protected:
    // Keeps the strip's own order, so comparing the result checks order and missing or extra chips
    // in one go.
    std::vector<K> kinds() const {
        std::vector<K> shown;
        for (const LiveActivityChip* chip : strip.chips())
            shown.push_back(chip->kind());
        return shown;
    }
    // Asks Qt's accessibility interface rather than the chip itself, so the tests see the value
    // that assistive technology is given.
    static QString accessibleValue(LiveActivityChip* chip) {
        return QAccessible::queryAccessibleInterface(chip)->text(QAccessible::Value);
    }

    // Declared before the strip, which is constructed with it; members are destroyed in reverse,
    // so the model is still there while the strip goes away.
    HUDNavigationModel navigation;
    LiveActivityStripView strip{appearance, clock, navigation};
};

// Nothing has been selected in the navigation model here, yet the media chip is highlighted
// although it stands third in the order.
TEST_F(LiveActivityStripTest, OneChipPerLiveThingInOrderWithTheMediaChipHighlighted) {
    EXPECT_TRUE(strip.chips().empty());
    strip.setInputs(everythingLive());
    ASSERT_EQ(kinds(), (std::vector<K>{K::meeting, K::timer, K::media, K::shelf}));
    QStringList labels;
    for (LiveActivityChip* chip : strip.chips()) {
        labels << chip->label();
        EXPECT_EQ(chip->accessibleName(), chip->label());
        EXPECT_EQ(chip->isSelected(), chip->kind() == K::media);
        EXPECT_EQ(accessibleValue(chip), chip->isSelected() ? "Selected" : "Not selected");
    }
    // The texts follow from the inputs: 120 seconds read as 2 min, 65 seconds as 1:05, and 0 files
    // plus 2 clipboard entries as 2.
    EXPECT_EQ(labels, (QStringList{"Meeting in 2 min", "1:05", "Song", QStringLiteral("Shelf \u00B7 2")}));
    EXPECT_EQ(strip.accessibleName(), "Live activities");

    // The chips are measured on a shown strip of a definite size, because a Qt layout places its
    // children only once it is activated.
    strip.resize(600, strip.sizeHint().height());
    strip.show();
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1. A chip at x 0 and
    // 50 wide has right() 49; with the next chip at 56 the gap is 56 - 49 - 1 = 6.
    for (std::size_t index = 1; index < strip.chips().size(); ++index)
        EXPECT_EQ(strip.chips()[index]->x() - strip.chips()[index - 1]->geometry().right() - 1, 6);
    EXPECT_GE(strip.height(), 25);
}

// A press is checked through the navigation model, not the chip: the click has to arrive there as
// a page, and for the shelf also as a section.
TEST_F(LiveActivityStripTest, PressingAChipOpensItsPageAndMovesTheHighlight) {
    strip.setInputs(everythingLive());
    LiveActivityChip* shelf = strip.chips()[3];
    shelf->click();
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::shelf);
    EXPECT_EQ(navigation.selectedShelfSection().value(), ShelfSection::clipboard);

    // Puts the model on a page other than the timer's, so that ending on the system page can only
    // come from the click.
    navigation.selectPage(HUDPage::shelf);
    LiveActivityChip* timer = strip.chips()[1];
    timer->click();
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::system);

    // An assistive technology presses the same way.
    navigation.selectPage(HUDPage::now);
    // The model was moved back to the Now page just before, so the system page found below must
    // come from this press and not from the earlier click.
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(timer)->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::system);

    // This time the selection is made in the model without any press; the strip has to pick it up,
    // raise one chip and lower the one that held the highlight.
    navigation.selectLiveActivity(K::timer);
    EXPECT_TRUE(timer->isSelected());
    EXPECT_FALSE(strip.chips()[2]->isSelected());
    EXPECT_EQ(accessibleValue(timer), "Selected");
}

// isSelected() answers at once, while selection() is the drawn amount between 0 and 1 that the
// frame clock moves. This test is about the second.
TEST_F(LiveActivityStripTest, HighlightMovesWithTheMotionLevel) {
    strip.setInputs(everythingLive());
    LiveActivityChip* media = strip.chips()[2];
    LiveActivityChip* shelf = strip.chips()[3];
    EXPECT_EQ(media->selection(), 1);

    navigation.selectLiveActivity(K::shelf);
    EXPECT_TRUE(clock.hasMovingValues()) << "full motion springs the highlight over";
    clock.advance(0.05);
    EXPECT_GT(shelf->selection(), 0);
    EXPECT_LT(shelf->selection(), 1);
    // The bound of 240 frames is four seconds. A spring that never came to rest would leave the
    // loop and fail the exact checks below instead of hanging the test.
    for (int frame = 0; frame < 240 && clock.hasMovingValues(); ++frame)
        clock.advance(1.0 / 60);
    EXPECT_DOUBLE_EQ(shelf->selection(), 1);
    EXPECT_DOUBLE_EQ(media->selection(), 0);

    // With animation off the amounts have to be at their ends directly after the selection, so the
    // clock is not advanced before they are read.
    setAnimation(AnimationIntensity::off);
    navigation.selectLiveActivity(K::media);
    EXPECT_FALSE(clock.hasMovingValues());
    EXPECT_EQ(media->selection(), 1);
    EXPECT_EQ(shelf->selection(), 0);
}

TEST_F(LiveActivityStripTest, ChipsStayWhileTheirKindsStay) {
    LiveActivityStripInputs inputs = everythingLive();
    strip.setInputs(inputs);
    // Holds the chip pointers themselves. Comparing them later proves that the same widgets were
    // kept and relabelled, which comparing kinds would not show.
    const std::vector<LiveActivityChip*> before = strip.chips();
    inputs.timerRemaining = Duration::seconds(64);
    strip.setInputs(inputs);
    EXPECT_EQ(strip.chips(), before);
    EXPECT_EQ(strip.chips()[1]->label(), "1:04");

    // The remaining time is still 64 seconds, so it is the phase that decides: a finished timer
    // loses its chip, and the others close up in the same order.
    inputs.timerPhase = TimerSnapshot::Phase::finished;
    strip.setInputs(inputs);
    EXPECT_EQ(kinds(), (std::vector<K>{K::meeting, K::media, K::shelf}));
}

TEST_F(LiveActivityStripTest, GatheringReadsTheWallClockAndWithoutHubsFindsNothingLive) {
    // 1,000,500 milliseconds after the reference date is 1000.5 seconds, so the check on `now`
    // also proves that the half second survives the conversion.
    const ManualWallClock wall(WallInstant::referenceDate() + Duration::milliseconds(1'000'500));

    const LiveActivityStripInputs idle = LiveActivityGathering::gather(wall, {});
    EXPECT_EQ(idle.now, Date{1000.5});
    EXPECT_FALSE(idle.media);
    EXPECT_EQ(idle.timerPhase, TimerSnapshot::Phase::idle);
    EXPECT_FALSE(idle.nextCalendarEvent);
    EXPECT_EQ(idle.shelfFileCount + idle.clipboardEntryCount, 0);
}

// The Now page reads the media hub's track: it leads the page as the media card, whatever is presented.
// The duo card waits for a calendar source that loads or has loaded with full access.
TEST_F(LiveActivityStripTest, TheNowPageGathersTheMediaHubsTrackAndWhetherTheCalendarIsUsable) {
    ManualTimeSource time;
    ManualExecutor main;
    // The store needs a router and an executor to exist, but the test sends no event through them;
    // what changes between the checks is the hubs alone.
    auto router = std::make_shared<EventRouter>(time, main, PresentationPolicy::defaultPolicy());
    const auto store = HUDStore::create(SerialEventRouter(router, main), time, main);
    const ManualWallClock wall(WallInstant::referenceDate());
    MediaHub hub(time);
    EXPECT_EQ(NowPagePresentation::content(NowPageGathering::gather(*store, wall, {.media = &hub})).lead,
              NowPageLead::overview);

    // The track is paused on purpose: having a track is enough to lead the page, it need not be
    // playing.
    hub.set(MediaContent{.state = MediaContent::PlayerState::paused, .title = "Song", .trackKey = "k"});
    const NowPageInputs inputs = NowPageGathering::gather(*store, wall, {.media = &hub});

    ASSERT_TRUE(inputs.strip.media);
    EXPECT_EQ(inputs.strip.media->title, "Song");
    EXPECT_EQ(NowPagePresentation::content(inputs).lead, NowPageLead::mediaCard);

    CalendarHub calendar;
    EXPECT_FALSE(NowPageGathering::gather(*store, wall, {.media = &hub, .calendar = &calendar}).calendarSourceIsUsable);
    // Empty means the calendar could be read and had nothing to show, so it counts as usable,
    // unlike a hub whose state was never set or one that was denied.
    calendar.setSourceState(CalendarHub::SourceState::empty);
    EXPECT_TRUE(NowPageGathering::gather(*store, wall, {.media = &hub, .calendar = &calendar}).calendarSourceIsUsable);
    calendar.setSourceState(CalendarHub::SourceState::denied);
    EXPECT_FALSE(NowPageGathering::gather(*store, wall, {.media = &hub, .calendar = &calendar}).calendarSourceIsUsable);
}

// The Now page over live hubs: a playing track, the countdown timer's source and the calendar.
class NowPageStripTest : public ExpandedEnvironmentFixture {
protected:
    // The track is in the hub and the work posted by starting the timer source has run before a
    // test builds its page, so the page starts from a settled state.
    NowPageStripTest() {
        media.set(MediaContent{.state = MediaContent::PlayerState::playing, .title = "Song", .trackKey = "k"});
        timers->start();
        main.runUntilIdle();
    }
    // Stops the source and runs what that posts while the members are still alive; they are
    // destroyed only after this body ends.
    ~NowPageStripTest() override {
        timers->stop();
        main.runUntilIdle();
    }

    // A page without a strip returns null here and yields an empty list, so a comparison fails
    // with a readable difference instead of dereferencing null.
    std::vector<K> kinds(const NowPageView& page) const {
        std::vector<K> shown;
        if (page.strip() == nullptr) return shown;
        for (const LiveActivityChip* chip : page.strip()->chips())
            shown.push_back(chip->kind());
        return shown;
    }
    // A meeting with a join link, `minutes` from the wall clock's now.
    CalendarContent meetingIn(std::int64_t minutes) const {
        // Read at each call, so a test that has advanced the wall clock gets a meeting relative to
        // the new time. The end is fixed at one hour from now, so `minutes` should stay below 60
        // to keep the start before the end.
        const Date now = CalendarDate::fromWallInstant(wall.now());
        return {.title = "Review",
                .startDate = Date{now.secondsSinceReferenceDate + 60.0 * static_cast<double>(minutes)},
                .endDate = Date{now.secondsSinceReferenceDate + 3600},
                .joinURLString = "https://meet.example/r"};
    }

    MediaHub media{continuous};
    CalendarHub calendar;
    // Has to precede the timer source, which is created with its path. The reverse order of
    // destruction also keeps the folder until this fixture has let go of the source.
    testing_support::ScratchFolder folder;
    std::shared_ptr<TimerSource> timers = TimerSource::create(
        time, wall, std::make_shared<TimerPersistence>(folder.path(), testing_support::localFileWriter()), main);
    // Takes the addresses of the hubs above and dereferences `timers` while it is initialised, so
    // it must stay below them in the declaration order.
    ExpandedHUDEnvironment environment{.store = *store,
                                       .appearance = appearance,
                                       .dispatcher = dispatcher,
                                       .navigation = navigation,
                                       .frames = clock,
                                       .continuousClock = continuous,
                                       .wallClock = wall,
                                       .mainExecutor = main,
                                       .mediaHub = &media,
                                       .calendarHub = &calendar,
                                       .timerHub = &timers->hub()};
    // Only supplies the reader that the page's constructor asks for; the test never writes a value
    // to it.
    ObservableValue<HUDFrames> frames;
};

// A countdown started while the island is open joins the strip beside the track and counts down in its
// chip; the calendar's next meeting joins in front, and its minutes follow the wall clock. The shelf has
// no hub yet: it reads as empty and makes no chip.
TEST_F(NowPageStripTest, TheStripFollowsTheCountdownAndTheNextMeeting) {
    NowPageView page(environment, ObservableReader(frames));
    EXPECT_EQ(page.strip(), nullptr) << "the track alone makes no strip";

    timers->startTimer(Duration::seconds(65));
    main.runUntilIdle();
    ASSERT_EQ(kinds(page), (std::vector<K>{K::timer, K::media}));
    LiveActivityChip* timer = page.strip()->chips()[0];
    EXPECT_EQ(timer->label(), "1:05");
    // The countdown runs on this clock and not on the wall clock: one second takes 65 down to 64,
    // which the chip shows as 1:04.
    time.advance(Duration::seconds(1));
    main.runUntilIdle();
    ASSERT_EQ(page.strip()->chips()[0], timer) << "the chip counts down in place";
    EXPECT_EQ(timer->label(), "1:04");

    calendar.setNext(meetingIn(10));
    ASSERT_EQ(kinds(page), (std::vector<K>{K::meeting, K::timer, K::media}));
    EXPECT_EQ(page.strip()->chips()[0]->label(), "Meeting in 10 min");
    // The minutes come from the wall clock, 10 - 5 = 5. The continuous clock is separate and is
    // moved on its own, so that a refresh waiting on it can run.
    wall.advance(Duration::seconds(5 * 60));
    continuous.advance(Duration::seconds(30));
    main.runUntilIdle();
    EXPECT_EQ(page.strip()->chips()[0]->label(), "Meeting in 5 min");

    // The track stays in its hub, so the page returns to the state it began in: a track by itself,
    // and therefore no strip.
    timers->cancelTimer();
    calendar.setNext(std::nullopt);
    main.runUntilIdle();
    EXPECT_EQ(page.strip(), nullptr);
}

}  // namespace
}  // namespace nimbrel
