/*
 * Checks the rules behind the live activity chips: when a meeting counts as imminent, which chips
 * appear and in what order, what they say, which one is highlighted, and where a press leads. Most
 * of it is tables of cases that pass an inputs value to a function and compare the result. The
 * press tests instead start from a navigation model set to a different state and look at what the
 * press changed. Times are measured from one fixed date, so results do not depend on the real
 * clock.
 */
#include "app/expanded/LiveActivityPresentation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/design/DesignTokens.h"
#include "app/design/HUDNavigationModel.h"
#include "app/design/SymbolCatalogue.h"
#include "app/expanded/ImminentMeetingPolicy.h"
#include "app/expanded/LiveActivityNavigation.h"
#include "tests/support/CaseName.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;
using K = LiveActivityKind;

// Stands for "now" throughout. Only differences from it matter in these cases.
constexpr Date currentDate{800'000'000};

// A calendar event starting `startsIn` seconds from now and lasting `lasts` seconds.
CalendarContent meetingAt(double startsIn, std::optional<std::string> link = "https://meet.example/x",
                          double lasts = 1800) {
    // A negative `startsIn` gives a meeting already under way. With the default length of 1800 s,
    // `meetingAt(-1800)` ends exactly at `currentDate`.
    return {.title = "Review",
            .startDate = Date{currentDate.secondsSinceReferenceDate + startsIn},
            .endDate = Date{currentDate.secondsSinceReferenceDate + startsIn + lasts},
            .joinURLString = std::move(link)};
}

struct MeetingCase {
    std::string name;
    // Empty when the calendar has no next event, which the policy has to accept.
    std::optional<CalendarContent> next;
    bool imminent;
};

class ImminentMeetingTest : public ::testing::TestWithParam<MeetingCase> {};

TEST_P(ImminentMeetingTest, JoinableNotEndedAndWithinFifteenMinutes) {
    const auto meeting = ImminentMeetingPolicy::imminentMeeting(GetParam().next, currentDate);
    EXPECT_EQ(meeting.has_value(), GetParam().imminent);
    if (meeting) {
        // The policy hands back the event it was given, so its contents are compared and not just
        // its presence.
        EXPECT_EQ(*meeting, *GetParam().next);
    }
}

// The limits are exact: a start 900 s away is still in and 901 s is out, while a meeting whose end
// equals now (−1800 + 1800 = 0) is already over. A link counts by being present, even if empty.
// Comparisons with NaN are false, so the rule has to be phrased in a way that rejects such a start
// rather than letting it through.
INSTANTIATE_TEST_SUITE_P(Rule, ImminentMeetingTest,
                         ::testing::Values(MeetingCase{"NoEvent", std::nullopt, false},
                                           MeetingCase{"StartsInTwentySeconds", meetingAt(20), true},
                                           MeetingCase{"StartsInExactlyFifteenMinutes", meetingAt(900), true},
                                           MeetingCase{"StartsASecondTooLate", meetingAt(901), false},
                                           MeetingCase{"StartedAndNotEnded", meetingAt(-300), true},
                                           MeetingCase{"EndsNow", meetingAt(-1800), false},
                                           MeetingCase{"WithoutJoinLink", meetingAt(10, std::nullopt), false},
                                           MeetingCase{"EmptyJoinLinkCounts", meetingAt(10, ""), true},
                                           MeetingCase{"StartNotANumber", meetingAt(std::nan("")), false}),
                         testing_support::CaseName());

struct LabelCase {
    std::string name;
    LiveActivityKind kind;
    LiveActivityStripInputs inputs;
    QString label;
};

class ChipLabelTest : public ::testing::TestWithParam<LabelCase> {
protected:
    static void SetUpTestSuite() { testing_support::qtApplication(); }
};

TEST_P(ChipLabelTest, Label) {
    EXPECT_EQ(LiveActivityPresentation::label(GetParam().kind, GetParam().inputs), GetParam().label);
}

LiveActivityStripInputs withMeeting(double startsIn, std::optional<std::string> link = "https://meet.example/x") {
    // `now` is the same date the meeting is offset from, so `startsIn` is exactly the time left
    // that the label sees.
    return {.nextCalendarEvent = meetingAt(startsIn, std::move(link)), .now = currentDate};
}

// Minutes are rounded up: 20 s reads 1 min, 61 s reads 2 and 900 s reads 15, while zero or less
// reads "now". A meeting that fails the imminence rule, here for want of a link, gets the plain
// word. A timer shows 65 s as 1:05, or its name when no time is given. An empty track title is
// kept as it is; the "Now Playing" text is for missing media. The shelf number is the sum of files
// and clipboard entries, 3 + 2 = 5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ChipLabelTest,
    ::testing::Values(
        LabelCase{"MeetingInTwentySecondsIsOneMinute", K::meeting, withMeeting(20), "Meeting in 1 min"},
        LabelCase{"MeetingInSixtyOneSeconds", K::meeting, withMeeting(61), "Meeting in 2 min"},
        LabelCase{"MeetingInFifteenMinutes", K::meeting, withMeeting(900), "Meeting in 15 min"},
        LabelCase{"MeetingStartingNow", K::meeting, withMeeting(0), "Meeting now"},
        LabelCase{"MeetingUnderWay", K::meeting, withMeeting(-300), "Meeting now"},
        LabelCase{"NoImminentMeeting", K::meeting, withMeeting(20, std::nullopt), "Meeting"},
        LabelCase{"TimerClock",
                  K::timer,
                  {.timerPhase = TimerSnapshot::Phase::running, .timerRemaining = Duration::seconds(65)},
                  "1:05"},
        LabelCase{"TimerWithoutTimeLeft", K::timer, {.timerPhase = TimerSnapshot::Phase::paused}, "Timer"},
        LabelCase{"TrackTitle", K::media, {.media = MediaContent{.title = "Song", .artist = "Band"}}, "Song"},
        LabelCase{"EmptyTrackTitleStays", K::media, {.media = MediaContent{.artist = "Band"}}, ""},
        LabelCase{"NothingPlaying", K::media, {}, "Now Playing"},
        LabelCase{"ShelfCountsFilesAndClipboard",
                  K::shelf,
                  {.shelfFileCount = 3, .clipboardEntryCount = 2},
                  QStringLiteral("Shelf \u00B7 5")}),
    testing_support::CaseName());

TEST(LiveActivityChipsTest, KindsFollowTheHubsAndTheStripNeedsMediaAndTwoChips) {
    // One chip alone does not make a strip, even when that chip is media.
    const LiveActivityStripInputs mediaOnly{.media = MediaContent{.title = "Song"}};
    EXPECT_EQ(LiveActivityPresentation::kinds(mediaOnly), std::vector<K>{K::media});
    EXPECT_FALSE(LiveActivityPresentation::stripIsShown(mediaOnly));

    LiveActivityStripInputs withPausedTimer = mediaOnly;
    // A paused timer still has its chip, and it comes before media although media was there first:
    // the order is fixed, not one of arrival.
    withPausedTimer.timerPhase = TimerSnapshot::Phase::paused;
    EXPECT_EQ(LiveActivityPresentation::kinds(withPausedTimer), (std::vector<K>{K::timer, K::media}));
    EXPECT_TRUE(LiveActivityPresentation::stripIsShown(withPausedTimer));
    withPausedTimer.clipboardEntryCount = 1;
    // Timer and shelf remain, so the count of two is met and the missing media alone keeps the
    // strip away.
    withPausedTimer.media.reset();
    EXPECT_FALSE(LiveActivityPresentation::stripIsShown(withPausedTimer)) << "two chips, but no media";

    // Each kind has a reason to appear: a meeting 2 minutes off, a running timer, a track, and a
    // single clipboard entry, which is enough for the shelf chip without files.
    LiveActivityStripInputs everything = withMeeting(120);
    everything.media = MediaContent{.title = "Song"};
    everything.timerPhase = TimerSnapshot::Phase::running;
    everything.clipboardEntryCount = 1;
    EXPECT_EQ(LiveActivityPresentation::kinds(everything), (std::vector<K>{K::meeting, K::timer, K::media, K::shelf}));
    // A finished timer loses its chip, unlike a paused one, and the shelf chip goes when both its
    // counts are zero.
    everything.timerPhase = TimerSnapshot::Phase::finished;
    everything.clipboardEntryCount = 0;
    EXPECT_EQ(LiveActivityPresentation::kinds(everything), (std::vector<K>{K::meeting, K::media}));
}

TEST(LiveActivityChipsTest, HighlightIsTheChosenChipWhileItStaysElseMediaOnTheNowPage) {
    const LiveActivityStripInputs mediaAndShelf{.media = MediaContent{.title = "Song"}, .shelfFileCount = 1};
    EXPECT_EQ(LiveActivityPresentation::highlighted(mediaAndShelf, K::shelf), K::shelf);
    EXPECT_EQ(LiveActivityPresentation::highlighted(mediaAndShelf, std::nullopt), K::media);
    EXPECT_EQ(LiveActivityPresentation::highlighted(mediaAndShelf, K::timer), K::media) << "the timer chip has left";
    LiveActivityStripInputs notOnNow = mediaAndShelf;
    // What is left is the shelf chip. The chosen timer is not among the chips and there is no
    // media to fall back on, so nothing is highlighted; the remaining chip does not take over.
    notOnNow.media.reset();
    EXPECT_EQ(LiveActivityPresentation::highlighted(notOnNow, K::timer), std::nullopt);

    // Each chip joins kind, label and highlight flag, in the order of the kinds. Choosing the
    // shelf also takes the highlight away from media.
    const std::vector<LiveActivityChipContent> expected{{K::media, "Song", false},
                                                        {K::shelf, QStringLiteral("Shelf \u00B7 1"), true}};
    EXPECT_EQ(LiveActivityPresentation::chips(mediaAndShelf, K::shelf), expected);
}

TEST(LiveActivityChipsTest, SymbolsComeFromTheCatalogueAndOnlyMediaTakesTheAccent) {
    testing_support::qtApplication();
    const RGBAColor accent = RGBAColor::bytes(1, 2, 3);
    // Goes through the full list of kinds, so a newly added kind without a catalogue symbol fails
    // here, and the message names it.
    for (const LiveActivityKind kind : allLiveActivityKinds)
        EXPECT_TRUE(SymbolCatalogue::names().contains(LiveActivityPresentation::symbol(kind))) << rawValue(kind);
    // The accent is passed in by the caller and handed back for media. Meeting and shelf are given
    // the same accent and have to answer with their fixed design colours.
    EXPECT_EQ(LiveActivityPresentation::tint(K::media, accent), accent);
    EXPECT_EQ(LiveActivityPresentation::tint(K::meeting, accent), DesignTokens::tintTimer);
    EXPECT_EQ(LiveActivityPresentation::tint(K::shelf, accent), DesignTokens::textSecondary);
}

// `page`, `section` and `chosen` are the navigation state expected after the press, not the state
// before it.
struct PressCase {
    std::string name;
    LiveActivityKind kind;
    LiveActivityStripInputs inputs;
    HUDPage page;
    ShelfSection section;
    std::optional<LiveActivityKind> chosen;
};

class ChipPressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(ChipPressTest, OpensThePageWhereTheActivityLives) {
    // Starts away from where the press should lead; only the shelf chip may move the section.
    const PressCase& c = GetParam();
    HUDNavigationModel navigation;
    navigation.selectPage(c.page == HUDPage::now ? HUDPage::system : HUDPage::now);
    const ShelfSection opposite = c.section == ShelfSection::files ? ShelfSection::clipboard : ShelfSection::files;
    // "ShelfWithFilesOpensFiles" expects files and so starts on clipboard, which means the press
    // has to switch it. "MeetingOpensToday" expects clipboard and starts there, so a press that
    // touched the section would show.
    navigation.selectShelfSection(c.kind == K::shelf ? opposite : c.section);
    LiveActivityNavigation::open(navigation, c.kind, c.inputs);
    EXPECT_EQ(navigation.selectedPage().value(), c.page);
    EXPECT_EQ(navigation.selectedShelfSection().value(), c.section);
    EXPECT_EQ(navigation.selectedLiveActivity().value(), c.chosen);
}

// Files win when the shelf has both: 3 files and 2 entries open the files section. Entries alone
// open the clipboard, and an empty shelf falls back to files. Of these presses, media is the one
// that leaves a chosen chip behind. The other kinds are pressed with empty inputs, so the page
// they open does not depend on the activity still being there.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ChipPressTest,
    ::testing::Values(
        PressCase{"MeetingOpensToday", K::meeting, {}, HUDPage::today, ShelfSection::clipboard, std::nullopt},
        PressCase{"TimerOpensSystem", K::timer, {}, HUDPage::system, ShelfSection::clipboard, std::nullopt},
        PressCase{"MediaShowsNowAndSelectsItself", K::media, {}, HUDPage::now, ShelfSection::clipboard, K::media},
        PressCase{"ShelfWithFilesOpensFiles",
                  K::shelf,
                  {.shelfFileCount = 3, .clipboardEntryCount = 2},
                  HUDPage::shelf,
                  ShelfSection::files,
                  std::nullopt},
        PressCase{"ShelfWithOnlyClipboardOpensClipboard",
                  K::shelf,
                  {.clipboardEntryCount = 2},
                  HUDPage::shelf,
                  ShelfSection::clipboard,
                  std::nullopt},
        PressCase{"EmptyShelfOpensFiles", K::shelf, {}, HUDPage::shelf, ShelfSection::files, std::nullopt}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
