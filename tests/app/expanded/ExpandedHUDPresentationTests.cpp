/*
 * Checks the rules that decide what the expanded island shows and how it answers keys, by passing
 * plain values to static functions and comparing the results. No view, store or clock is built, so
 * each case stands alone and needs no order of calls. Most tests walk a table of inputs and
 * expected results, and a failing row prints its inputs or its name. The layout tests share one
 * panel geometry from framesWith, which varies just the obstruction at the top of the screen.
 */
#include "app/expanded/ExpandedHUDPresentation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/expanded/ExpandedHUDLayout.h"
#include "app/expanded/IslandEscapeRoute.h"
#include "app/expanded/NowPagePresentation.h"
#include "app/expanded/UtilityPageLayout.h"
#include "tests/support/EventBuilder.h"
#include "tests/support/NonFiniteValues.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;
using testing_support::infinity;
using testing_support::nan;

TEST(ExpandedHUDPresentationTest, DotsMarkTheNearestPageOfTheDrawnPosition) {
    // Positions count pages from 0 for Now to 3 for File Shelf. A half goes to the later page: 0.5
    // gives Today, 1.5 System and 2.5 File Shelf, where rounding halves to even would give 0, 2
    // and 2. A position that is not finite gives Now, and that includes positive infinity, which
    // is not treated as past the last page.
    const struct {
        double position;
        HUDPage page;
    } cases[] = {{0, HUDPage::now},        {0.49, HUDPage::now},     {0.5, HUDPage::today}, {1.5, HUDPage::system},
                 {2.5, HUDPage::shelf},    {-0.3, HUDPage::now},     {3.4, HUDPage::shelf}, {nan, HUDPage::now},
                 {infinity, HUDPage::now}, {-infinity, HUDPage::now}};
    for (const auto& c : cases)
        EXPECT_EQ(ExpandedHUDPresentation::dottedPage(c.position), c.page) << c.position;
}

TEST(ExpandedHUDPresentationTest, DotsShowWhileThePointerIsInsideInKeyboardModeOrPinned) {
    EXPECT_FALSE(ExpandedHUDPresentation::showsPageNavigation(false, false, HUDMode::expanded()));
    EXPECT_TRUE(ExpandedHUDPresentation::showsPageNavigation(true, false, HUDMode::expanded()));
    EXPECT_TRUE(ExpandedHUDPresentation::showsPageNavigation(false, true, HUDMode::expanded()));
    EXPECT_TRUE(ExpandedHUDPresentation::showsPageNavigation(false, false, HUDMode::pinned()));
    // Neither flag set means fully transparent dots; the first flag alone gives a stronger opacity
    // than the second alone.
    EXPECT_EQ(ExpandedHUDPresentation::pageDotsOpacity(false, false), 0);
    EXPECT_EQ(ExpandedHUDPresentation::pageDotsOpacity(false, true), 0.58);
    EXPECT_EQ(ExpandedHUDPresentation::pageDotsOpacity(true, false), 0.68);
    EXPECT_TRUE(ExpandedHUDPresentation::tracksPageDotsHover(HUDPage::now, true));
    EXPECT_FALSE(ExpandedHUDPresentation::tracksPageDotsHover(HUDPage::now, false));
    // The flag that turns tracking on for Now has no such effect on Today.
    EXPECT_FALSE(ExpandedHUDPresentation::tracksPageDotsHover(HUDPage::today, true));
}

TEST(ExpandedHUDPresentationTest, ArrowsPageUnlessATextFieldIsEditedAndEscapeAlwaysCounts) {
    using K = IslandKey;
    using C = IslandKeyCommand;
    // Text entry takes the arrows away from paging, because the field needs them to move its
    // cursor, but it leaves Escape alone so that an entry can still be ended from the keyboard.
    const struct {
        K key;
        bool textEntry;
        C command;
    } cases[] = {{K::escape, false, C::escape},          {K::escape, true, C::escape},
                 {K::leftArrow, false, C::previousPage}, {K::rightArrow, false, C::nextPage},
                 {K::leftArrow, true, C::ignored},       {K::rightArrow, true, C::ignored},
                 {K::other, false, C::ignored}};
    for (const auto& c : cases)
        EXPECT_EQ(ExpandedHUDPresentation::keyCommand(c.key, c.textEntry), c.command)
            << static_cast<int>(c.key) << " " << c.textEntry;

    // With an entry active, Now and File Shelf cancel it while Today keeps it, so selecting Today
    // again does not throw away what is being typed there.
    EXPECT_TRUE(ExpandedHUDPresentation::cancelsTextEntry(HUDPage::now, true));
    EXPECT_TRUE(ExpandedHUDPresentation::cancelsTextEntry(HUDPage::shelf, true));
    EXPECT_FALSE(ExpandedHUDPresentation::cancelsTextEntry(HUDPage::today, true));
    EXPECT_FALSE(ExpandedHUDPresentation::cancelsTextEntry(HUDPage::system, false));
}

// Ahead of the focused control: Enter activates a button only; the arrows page from a button (not from a
// slider or a field, which use them) and not while a field is edited; the Ctrl page keys always page.
TEST(ExpandedHUDPresentationTest, AheadOfItsControlTheIslandTakesEnterAndArrowsOnAButtonAndThePageKeysAlways) {
    using K = IslandKey;
    using C = IslandKeyCommand;
    // The rows differ from keyCommand in two ways: an arrow needs a focused button before it
    // pages, and Escape is ignored at this stage, which leaves it to the later handling.
    const struct {
        K key;
        bool button;
        bool textEntry;
        C command;
    } cases[] = {{K::enter, true, false, C::activate},
                 {K::enter, true, true, C::activate},
                 {K::enter, false, false, C::ignored},
                 {K::leftArrow, true, false, C::previousPage},
                 {K::rightArrow, true, false, C::nextPage},
                 {K::rightArrow, false, false, C::ignored},
                 {K::rightArrow, true, true, C::ignored},
                 {K::controlPageUp, false, true, C::previousPage},
                 {K::controlPageDown, false, false, C::nextPage},
                 {K::controlPageDown, true, false, C::nextPage},
                 {K::escape, true, false, C::ignored},
                 {K::other, true, false, C::ignored}};
    for (const auto& c : cases)
        EXPECT_EQ(ExpandedHUDPresentation::keyCommandAhead(c.key, c.button, c.textEntry), c.command)
            << static_cast<int>(c.key) << " " << c.button << " " << c.textEntry;
}

TEST(ExpandedHUDPresentationTest, EscapeIsTheIslandsOnlyWhileOpenAndFromAnOverlayPanel) {
    const Uuid id{};
    for (const HUDMode& mode :
         {HUDMode::hidden(), HUDMode::compact(), HUDMode::peek(id), HUDMode::expanded(), HUDMode::pinned()}) {
        // The expected value is the mode's own isOpen, so the rule stays tied to that definition
        // and not to a second list of open modes kept here.
        EXPECT_EQ(IslandEscapeRoute::islandTakesEscape(mode, true), mode.isOpen());
        EXPECT_FALSE(IslandEscapeRoute::islandTakesEscape(mode, false)) << "the settings and welcome windows keep it";
    }
}

TEST(UtilityPageLayoutTest, InsetIsAQuarterOfTheWidthCappedAtFortyTimesTheScale) {
    // The inset is the smaller of a quarter of the width and 40 times the scale, taken off both
    // sides: width 100 gives 25 and leaves 50. The scale is held in a range first, so 2 gives 64
    // (40 × 1.6) and 0.5 gives 32 (40 × 0.8), and a NaN scale counts as 1. A negative or
    // non-finite width gives an empty rectangle.
    const struct {
        double width;
        double scale;
        Rect rect;
    } cases[] = {{400, 1, {40, 0, 320, 0}},   {100, 1, {25, 0, 50, 0}},    {400, 2, {64, 0, 272, 0}},
                 {400, 0.5, {32, 0, 336, 0}}, {400, nan, {40, 0, 320, 0}}, {-10, 1, {0, 0, 0, 0}},
                 {nan, 1, {0, 0, 0, 0}},      {infinity, 1, {0, 0, 0, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(UtilityPageLayout::contentRect(c.width, c.scale), c.rect) << c.width << " at " << c.scale;
}

// A 600 × 200 panel at the top of a 900-point-high screen, with a 400 × 180 expanded frame in it.
HUDFrames framesWith(TopObstruction obstruction) {
    HUDFrames frames;
    // Screen y grows upwards: 700 + 200 and 720 + 180 both reach 900, so the expanded frame shares
    // the panel's top edge.
    frames.panel = {0, 700, 600, 200};
    frames.expanded = {100, 720, 400, 180};
    frames.obstruction = obstruction;
    frames.contentTopInset = 34;
    return frames;
}

TEST(ExpandedHUDLayoutTest, PagesTakeTheExpandedFramesWidthAndTheirLeastHeights) {
    const HUDFrames frames = framesWith(TopObstruction::none());
    // Local coordinates grow downwards from the panel's top left corner, so the frame's top at 900
    // becomes y 0.
    EXPECT_EQ(ExpandedHUDLayout::expandedLocalFrame(frames), (Rect{100, 0, 400, 180}));
    EXPECT_EQ(ExpandedHUDLayout::pageWidth(frames), 400);
    // Now takes the expanded frame's height of 180 even at scale 2; the utility pages below scale
    // their 84 points and add the top inset of 34.
    EXPECT_EQ(ExpandedHUDLayout::minimumHeight(HUDPage::now, frames, 2), 180);
    EXPECT_EQ(ExpandedHUDLayout::minimumHeight(HUDPage::today, frames, 1), 84 + 34);
    // The scale 0.5 is raised to 0.8 here too, giving 67.2 + 34 = 101.2.
    EXPECT_EQ(ExpandedHUDLayout::minimumHeight(HUDPage::shelf, frames, 0.5), 84 * 0.8 + 34);
    // The point's y is flipped against the panel's top: 900 − 880 = 20.
    EXPECT_EQ(ExpandedHUDLayout::panelLocalPoint({150, 880}, frames), (Point{150, 20}));
}

TEST(ExpandedHUDLayoutTest, PaddingsFollowTheCameraHousingAndTheScales) {
    const HUDFrames bare = framesWith(TopObstruction::none());
    const HUDFrames notched = framesWith(TopObstruction::camera({250, 868, 100, 32}));
    // The first number is 16 without a housing and the content's top inset of 34 with one, plus 6
    // times the scale. The second follows the utility inset: 40 at width 400, but a quarter of the
    // width, 25, at width 100.
    EXPECT_EQ(ExpandedHUDLayout::utilityPadding(bare, 1, 400), (PagePadding{16 + 6, 40, 30}));
    EXPECT_EQ(ExpandedHUDLayout::utilityPadding(notched, 1, 400), (PagePadding{34 + 6, 40, 30}));
    EXPECT_EQ(ExpandedHUDLayout::utilityPadding(bare, 1.5, 100), (PagePadding{16 + 9, 25, 30}));
    // Both Now cases use the notched frames, so the first number changes from a scaled 16 to the
    // inset of 34 because of the last argument, not because of the housing.
    EXPECT_EQ(ExpandedHUDLayout::nowMediaPadding(notched, 1.2, false), (PagePadding{16 * 1.2, 25 * 1.2, 30}));
    EXPECT_EQ(ExpandedHUDLayout::nowMediaPadding(notched, 0.8, true), (PagePadding{34, 25, 30})) << "m is at least 1";
    EXPECT_EQ(ExpandedHUDLayout::nowStackSpacing(0.5), 8);
}

TEST(NowPagePresentationTest, StackFollowsTheMediaTheStripAndThePresentedEvent) {
    const MediaContent song{.title = "Song"};
    const HUDEvent mediaEvent = EventBuilder{.kind = HUDKind::media, .content = song}.build();
    const HUDEvent message = EventBuilder::message(2).build();
    NowPageInputs withHubMedia{.strip = {.media = song, .shelfFileCount = 2}};
    // Each set of inputs is a copy of the one before with little changed, so a different result
    // can be traced to that change: without a usable calendar the duo card falls back to the plain
    // media card.
    NowPageInputs duo = withHubMedia;
    duo.idleContent = IdleContent::duo;
    duo.calendarSourceIsUsable = true;
    NowPageInputs duoWithoutCalendar = duo;
    duoWithoutCalendar.calendarSourceIsUsable = false;
    // The media event has no media in its strip, so it gets neither a media card nor a status row,
    // while a message adds its row under the overview.
    const struct {
        std::string name;
        NowPageInputs inputs;
        NowPageContent content;
    } cases[] = {
        {"nothing", {}, {.lead = NowPageLead::overview}},
        {"a message", {.activeEvent = message}, {.lead = NowPageLead::overview, .showsStatusRow = true}},
        {"a media event whose player has gone", {.activeEvent = mediaEvent}, {.lead = NowPageLead::overview}},
        {"hub media, two chips",
         withHubMedia,
         {.lead = NowPageLead::mediaCard, .showsStrip = true, .showsMedia = true}},
        {"duo", duo, {.lead = NowPageLead::mediaDuoCard, .showsStrip = true, .showsMedia = true, .showsDuoCard = true}},
        {"duo without a usable calendar",
         duoWithoutCalendar,
         {.lead = NowPageLead::mediaCard, .showsStrip = true, .showsMedia = true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NowPagePresentation::content(c.inputs), c.content) << c.name;
}

}  // namespace
}  // namespace nimbrel
