/*
 * Checks the title and symbol shown for each listed kind of action. One parameterised test runs
 * over a table of cases, comparing both texts and then looking the symbol up in the catalogue.
 * Titles of the timer's start and extend actions are computed from their duration; the others in
 * the table are fixed words.
 */
#include "app/expanded/ActionPresentation.h"

#include <gtest/gtest.h>

#include <string>

#include "app/design/SymbolCatalogue.h"
#include "core/events/HUDActionKind.h"
#include "tests/support/CaseName.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

// One row of the table: an action, with the value it carries if it has one, and the two texts
// expected for it.
struct ActionCase {
    std::string name;
    HUDActionKind kind;
    const char* title;
    const char* symbol;
};

class ActionPresentationTest : public ::testing::TestWithParam<ActionCase> {
protected:
    static void SetUpTestSuite() { testing_support::qtApplication(); }
};

TEST_P(ActionPresentationTest, TitleAndCatalogueSymbol) {
    EXPECT_EQ(ActionPresentation::title(GetParam().kind), GetParam().title);
    const QString symbol = ActionPresentation::symbol(GetParam().kind);
    EXPECT_EQ(symbol, GetParam().symbol);
    // Matching the table is not enough: a name misspelt both there and in the code would agree,
    // yet have no drawing.
    EXPECT_TRUE(SymbolCatalogue::names().contains(symbol)) << GetParam().symbol;
}

// Lets the table state durations to the attosecond. The 128-bit type is needed because 120 seconds
// are 1.2 × 10^20 attoseconds, beyond 64 bits.
constexpr Int128 oneSecond = Duration::attosecondsPerSecond;

// Minutes are cut off, not rounded: 90 seconds give "1 min", and so does one attosecond less than
// 120 seconds, while exactly 120 give "2 min". A duration of zero still gets a title. The values
// carried by the seek, volume, meeting and task actions do not show in their titles. Play and
// pause are one action with a combined symbol, but the separate timer actions have a title and
// symbol each.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ActionPresentationTest,
    ::testing::Values(
        ActionCase{"StartNinetySecondsIsOneMinute", HUDActionKind::timerStart(Duration::seconds(90)), "1 min", "timer"},
        ActionCase{"StartDropsTheAttosecondFraction",
                   HUDActionKind::timerStart(Duration::fromAttoseconds(120 * oneSecond - 1)), "1 min", "timer"},
        ActionCase{"StartOfTwoMinutes", HUDActionKind::timerStart(Duration::fromAttoseconds(120 * oneSecond)), "2 min",
                   "timer"},
        ActionCase{"StartOfNothing", HUDActionKind::timerStart(Duration::zero()), "0 min", "timer"},
        ActionCase{"ExtendByFiveMinutes", HUDActionKind::timerExtend(Duration::seconds(300)), "5 min", "plus"},
        ActionCase{"Seek", HUDActionKind::mediaSeek(42), "Playback position", "timeline.selection"},
        ActionCase{"SetVolume", HUDActionKind::volumeSet(0.3), "Volume", "speaker.wave.2.fill"},
        ActionCase{"Join", HUDActionKind::joinMeeting("https://meet.example/abc"), "Join", "video.fill"},
        ActionCase{"Complete", HUDActionKind::completeTask("task-1"), "Complete", "checkmark"},
        ActionCase{"Dismiss", HUDActionKind::dismiss(), "Dismiss", "xmark"},
        ActionCase{"OpenSettings", HUDActionKind::openSettings(), "Settings", "gearshape"},
        ActionCase{"OpenUpdates", HUDActionKind::openUpdates(), "Updates", "arrow.down.circle"},
        ActionCase{"Pause", HUDActionKind::timerPause(), "Pause", "pause.fill"},
        ActionCase{"Resume", HUDActionKind::timerResume(), "Resume", "play.fill"},
        ActionCase{"Cancel", HUDActionKind::timerCancel(), "Cancel", "stop.fill"},
        ActionCase{"PlayPause", HUDActionKind::mediaPlayPause(), "Play", "playpause.fill"},
        ActionCase{"NextTrack", HUDActionKind::mediaNextTrack(), "Next track", "forward.fill"},
        ActionCase{"PreviousTrack", HUDActionKind::mediaPreviousTrack(), "Previous track", "backward.fill"},
        ActionCase{"OpenPlayer", HUDActionKind::mediaOpenApp(), "Open player", "arrow.up.forward.app"},
        ActionCase{"Shuffle", HUDActionKind::mediaToggleShuffle(), "Shuffle", "shuffle"},
        ActionCase{"Favorite", HUDActionKind::mediaToggleFavorite(), "Favorite", "heart"},
        ActionCase{"Mute", HUDActionKind::volumeToggleMute(), "Mute", "speaker.slash.fill"},
        ActionCase{"OpenTasks", HUDActionKind::openTasks(), "Open Tasks", "checklist"},
        ActionCase{"OpenCalendar", HUDActionKind::openCalendar(), "Open Calendar", "calendar"}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
