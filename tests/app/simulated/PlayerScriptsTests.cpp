/*
 * Checks how media actions become script texts with cache keys, and how the outcome of a run is
 * read back. An action turns into a command text, a seek passing through position rounding on the
 * way, and a request then puts a running-application guard before the command and a result line
 * after it. The later tests take finished runs, either a reply text or an error, through the
 * separate readings for a query and for a command. Both halves depend on the same reply tokens, so
 * a changed token must change on both sides. No script is executed here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/simulated/MediaRunResults.h"
#include "platform/simulated/PlayerScripts.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using PlayerScripts::PlayerScript;
using testing_support::PrintTo;

struct SeekCase {
    const char* name;
    double seconds;
    // Holds no value when the seconds can't be expressed as a position at all, which differs from
    // a position that is clamped to "0".
    std::optional<std::string> position;
};

class SeekPositionTests : public ::testing::TestWithParam<SeekCase> {};

TEST_P(SeekPositionTests, writesThePositionAsAWholeNumber) {
    EXPECT_EQ(PlayerScripts::seekPositionText(GetParam().seconds), GetParam().position);
}

// Finite input is clamped at both ends: -3 becomes 0, and 5,000,000,000 becomes 2147483647, the
// largest signed 32-bit integer. Negative infinity yields no text instead of "0", so the check for
// non-finite values has to come before the clamping.
INSTANTIATE_TEST_SUITE_P(
    Seconds, SeekPositionTests,
    ::testing::Values(SeekCase{"halfRoundsUp", 83.5, "84"}, SeekCase{"belowHalfRoundsDown", 83.49, "83"},
                      SeekCase{"negativeIsZero", -3, "0"}, SeekCase{"zero", 0, "0"},
                      SeekCase{"tinyPositiveRoundsToZero", 0.2, "0"},
                      SeekCase{"hugeIsLimited", 5'000'000'000.0, "2147483647"},
                      SeekCase{"infinityFails", std::numeric_limits<double>::infinity(), std::nullopt},
                      SeekCase{"negativeInfinityFails", -std::numeric_limits<double>::infinity(), std::nullopt},
                      SeekCase{"nanFails", std::nan(""), std::nullopt}),
    testing_support::CaseName());

TEST(PlayerScriptsTests, assemblesAGuardedCommandWithItsResultLine) {
    const auto request = PlayerScripts::commandRequest(MediaProviderID::otherPlayers, MediaAction::playPause());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->text,
              "if application id \"org.gnome.Music\" is not running then return \"nimbrel.player.not-running\"\n"
              "tell application \"Music\" to playpause\n"
              "return \"nimbrel.player.command-performed\"");
    EXPECT_EQ(request->cacheKey, "music.playpause");
}

TEST(PlayerScriptsTests, givesEachCommandItsCacheKey) {
    using enum MediaProviderID;
    // Calling value() throws for a pair that has no script, so an unsupported combination fails
    // the test instead of comparing as a missing key.
    const auto key = [](MediaProviderID player, MediaAction action) {
        return PlayerScripts::commandScript(player, action).value().cacheKey;
    };
    EXPECT_EQ(key(otherPlayers, MediaAction::nextTrack()), "music.next");
    EXPECT_EQ(key(otherPlayers, MediaAction::previousTrack()), "music.previous");
    // The switch state is part of the key. With one key for both states, a runner that reuses the
    // compiled script of a key would turn shuffle on when asked to turn it off.
    EXPECT_EQ(key(otherPlayers, MediaAction::setShuffle(true)), "music.shuffle.on");
    EXPECT_EQ(key(otherPlayers, MediaAction::setFavorite(false)), "music.favorite.off");
    EXPECT_EQ(key(spotify, MediaAction::playPause()), "spotify.playpause");
    EXPECT_EQ(key(spotify, MediaAction::setShuffle(false)), "spotify.shuffle.off");
    // A seek carries its position in the text, so it goes without a key; a cached script would
    // keep jumping to the first position asked for.
    EXPECT_EQ(key(spotify, MediaAction::seek(12)), std::nullopt);
    EXPECT_EQ(PlayerScripts::metadataQuery(spotify).cacheKey, "spotify.metadata");
    EXPECT_EQ(PlayerScripts::artworkQuery().cacheKey, "music.artwork");
}

TEST(PlayerScriptsTests, seeksToDifferentPositionsWithDifferentTextsAndNoKey) {
    const auto first = PlayerScripts::commandScript(MediaProviderID::spotify, MediaAction::seek(83.5));
    const auto second = PlayerScripts::commandScript(MediaProviderID::spotify, MediaAction::seek(10));
    ASSERT_TRUE(first && second);
    // The bare command has neither guard nor result line; those are added when a full request is
    // built.
    EXPECT_EQ(first->text, "tell application \"Spotify\" to set player position to 84");
    EXPECT_NE(first->text, second->text);
}

// Three separate reasons lead to no request: Spotify has no favourite command, opening the
// application isn't done by script, and NaN has no position text.
TEST(PlayerScriptsTests, hasNoScriptForWhatThePlayerCannotDo) {
    EXPECT_FALSE(PlayerScripts::commandRequest(MediaProviderID::spotify, MediaAction::setFavorite(true)));
    EXPECT_FALSE(PlayerScripts::commandRequest(MediaProviderID::otherPlayers, MediaAction::openApp()));
    EXPECT_FALSE(PlayerScripts::commandRequest(MediaProviderID::otherPlayers, MediaAction::seek(std::nan(""))));
}

TEST(PlayerScriptsTests, guardsTheArtworkQueryToAnswerTheEmptyText) {
    EXPECT_TRUE(PlayerScripts::artworkQuery().text.starts_with(
        "if application id \"org.gnome.Music\" is not running then return \"\"\ntell application \"Music\"\n"));
}

// One run with the two answers expected from it: what a query makes of it and what a command makes
// of it.
struct RunCase {
    const char* name;
    ScriptTextResult run;
    MediaFetchResult::Case fetch;
    MediaActionResult action;
};

class MediaRunResultsTests : public ::testing::TestWithParam<RunCase> {};

TEST_P(MediaRunResultsTests, mapsARunToTheQueryAndCommandResults) {
    EXPECT_EQ(MediaRunResults::fetchResult(GetParam().run, MediaContent::Provider::otherPlayers).kind(),
              GetParam().fetch);
    EXPECT_EQ(MediaRunResults::actionResult(GetParam().run), GetParam().action);
}

using Fetch = MediaFetchResult::Case;
using Action = MediaActionResult;
const std::string performed = "nimbrel.player.command-performed";

// Tokens are compared exactly: a trailing line break turns both the not-running and the performed
// token into a failure. A player state is read more leniently, since " stopped\n" still counts as
// stopped. The performed token means success for a command but is no valid answer to a query, and
// the reverse holds for the stopped state.
INSTANTIATE_TEST_SUITE_P(
    Runs, MediaRunResultsTests,
    ::testing::Values(
        RunCase{"denied", ScriptRunError::ofExecutionError(-1743), Fetch::automationDenied, Action::automationDenied},
        RunCase{"executionError", ScriptRunError::ofExecutionError(-1712), Fetch::failed, Action::failed},
        RunCase{"compilationError", ScriptRunError::compilationFailed(), Fetch::failed, Action::failed},
        RunCase{"cancelled", ScriptRunError::cancelled(), Fetch::failed, Action::failed},
        RunCase{"noText", std::optional<std::string>(), Fetch::failed, Action::failed},
        RunCase{"notRunning", std::optional<std::string>("nimbrel.player.not-running"), Fetch::notRunning,
                Action::notRunning},
        RunCase{"notRunningWithLineBreak", std::optional<std::string>("nimbrel.player.not-running\n"), Fetch::failed,
                Action::failed},
        RunCase{"performed", std::optional(performed), Fetch::failed, Action::success},
        RunCase{"performedWithLineBreak", std::optional(performed + "\n"), Fetch::failed, Action::failed},
        RunCase{"unsupported", std::optional<std::string>("nimbrel.player.unsupported"), Fetch::failed, Action::failed},
        RunCase{"stopped", std::optional<std::string>(" stopped\n"), Fetch::stopped, Action::failed}),
    testing_support::CaseName());

TEST(MediaRunResultsTests, keepsArtworkBytesAndDropsEmptyOnesAndErrors) {
    // The byte 0x89 can't start a UTF-8 character, so this shows that artwork passes through as
    // raw bytes and isn't treated as text.
    EXPECT_EQ(MediaRunResults::artworkData(std::string("\x89PNG", 4)), std::string("\x89PNG", 4));
    EXPECT_EQ(MediaRunResults::artworkData(std::string()), std::nullopt);
    EXPECT_EQ(MediaRunResults::artworkData(ScriptRunError::ofExecutionError(std::nullopt)), std::nullopt);
}

// Error -1743 is the one number here that gets its own kind, because the caller reports denied
// automation differently from other failures.
TEST(ScriptRunErrorTests, readsAMissingErrorNumberAsMinusOne) {
    EXPECT_EQ(ScriptRunError::ofExecutionError(std::nullopt).errorNumber(), -1);
    EXPECT_EQ(ScriptRunError::ofExecutionError(-1743).kind(), ScriptRunError::Case::automationDenied);
}

}  // namespace
}  // namespace nimbrel
