/*
 * Checks how a player script's text answer is read as a stopped, failed or snapshot result.
 * Replies are built by joining fields with character 31; one table pins which texts give which
 * kind, a second how position and duration are read. The tests after them look at whole snapshots,
 * where the meaning of the eighth and ninth fields depends on the provider. A field is known only
 * by its place, so the order of the strings given to the record builder is the format itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/simulated/MediaReplyParser.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;
using Provider = MediaContent::Provider;
using ReplyKind = MediaFetchResult::Case;

const std::string us = "\x1f";

// Fields joined by character 31.
std::string record(std::initializer_list<std::string> fields) {
    std::string text;
    for (const auto& field : fields) {
        // The first field is told by its address, not its text, so a later field equal to it still
        // gets its separator. Empty fields keep their place: {"a", "", "b"} becomes a, 31, 31, b.
        text += (&field == fields.begin() ? "" : us) + field;
    }
    return text;
}

struct ReplyCase {
    const char* name;
    std::string reply;
    Provider provider;
    ReplyKind kind;
};

class MediaReplyKindTests : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(MediaReplyKindTests, readsTheReplyAsItsKind) {
    EXPECT_EQ(MediaReplyParser::fetchResult(GetParam().reply, GetParam().provider).kind(), GetParam().kind);
}

const auto music = Provider::otherPlayers;
const auto spotify = Provider::spotify;

// A record needs seven to nine fields: six and ten fail, and a trailing separator makes an empty
// tenth. Only a whole reply of lower-case "stopped", with or without white space around it, means
// stopped. The comma is read as a decimal point, so "1,234.5" becomes "1.234.5", which is no
// number. The limit for both numbers is 2147483647 seconds: a position of 2147483647.5 fails,
// while a duration of 2147483647000 milliseconds divides to exactly the limit and passes.
INSTANTIATE_TEST_SUITE_P(
    Replies, MediaReplyKindTests,
    ::testing::Values(
        ReplyCase{"stopped", "stopped", music, ReplyKind::stopped},
        ReplyCase{"stoppedWithSpaceAndLineBreak", " stopped\n", music, ReplyKind::stopped},
        ReplyCase{"stoppedPaddedWithSpaces", "   stopped   ", spotify, ReplyKind::stopped},
        ReplyCase{"capitalStopped", "Stopped", music, ReplyKind::failed},
        ReplyCase{"empty", "", music, ReplyKind::failed},
        ReplyCase{"onlyWhiteSpace", " \n\t", music, ReplyKind::failed},
        ReplyCase{"sevenFields", record({"playing", "T", "A", "", "1", "2", "id"}), music, ReplyKind::snapshot},
        ReplyCase{"sixFields", record({"playing", "T", "A", "", "1", "2"}), music, ReplyKind::failed},
        ReplyCase{"nineFields", record({"paused", "T", "A", "B", "1", "2", "id", "", ""}), spotify,
                  ReplyKind::snapshot},
        ReplyCase{"tenFields", record({"paused", "T", "A", "B", "1", "2", "id", "", "", "x"}), music,
                  ReplyKind::failed},
        ReplyCase{"trailingSeparatorMakesATenthField",
                  record({"paused", "T", "A", "B", "1", "2", "id", "true", "true"}) + us, music, ReplyKind::failed},
        ReplyCase{"capitalPlaying", record({"Playing", "T", "A", "", "1", "2", "id"}), music, ReplyKind::failed},
        ReplyCase{"stoppedInsideARecord", record({"stopped", "T", "A", "", "1", "2", "id"}), music, ReplyKind::failed},
        ReplyCase{"twoPointsAfterTheCommaIsReplaced", record({"playing", "T", "A", "", "1,234.5", "2", "id"}), music,
                  ReplyKind::failed},
        ReplyCase{"infinitePosition", record({"playing", "T", "A", "", "inf", "2", "id"}), music, ReplyKind::failed},
        ReplyCase{"nanDuration", record({"playing", "T", "A", "", "1", "nan", "id"}), music, ReplyKind::failed},
        ReplyCase{"emptyPosition", record({"playing", "T", "A", "", "", "2", "id"}), music, ReplyKind::failed},
        ReplyCase{"positionWithTrailingGarbage", record({"playing", "T", "A", "", "12s", "2", "id"}), music,
                  ReplyKind::failed},
        ReplyCase{"positionWithLeadingLineBreak", record({"playing", "T", "A", "", "\n12", "2", "id"}), music,
                  ReplyKind::failed},
        ReplyCase{"positionOutOfDoubleRange", record({"playing", "T", "A", "", "1e400", "2", "id"}), music,
                  ReplyKind::failed},
        ReplyCase{"hugeFinitePosition", record({"playing", "T", "A", "", "1e300", "2", "id"}), music,
                  ReplyKind::failed},
        ReplyCase{"hugeFiniteDuration", record({"playing", "T", "A", "", "1", "1e300", "id"}), spotify,
                  ReplyKind::failed},
        ReplyCase{"positionJustAboveTheLimit", record({"playing", "T", "A", "", "2147483647.5", "0", "id"}), music,
                  ReplyKind::failed},
        ReplyCase{"positionAtTheLimit", record({"playing", "T", "A", "", "2147483647", "0", "id"}), music,
                  ReplyKind::snapshot},
        ReplyCase{"millisecondsJustBelowTheLimitInSeconds",
                  record({"playing", "T", "A", "", "0", "2147483647000", "id"}), spotify, ReplyKind::snapshot}),
    testing_support::CaseName());

// Position and duration as the reply spells them, then the seconds they must become; an empty
// durationSeconds means that the snapshot has no duration, which is not the same as zero.
struct NumberCase {
    const char* name;
    std::string position;
    std::string duration;
    Provider provider;
    double positionSeconds;
    std::optional<double> durationSeconds;
};

class MediaReplyNumberTests : public ::testing::TestWithParam<NumberCase> {};

TEST_P(MediaReplyNumberTests, readsPositionAndDuration) {
    const auto& row = GetParam();
    const auto snapshot =
        MediaReplyParser::snapshot(record({"playing", "T", "A", "", row.position, row.duration, "id"}), row.provider);
    ASSERT_TRUE(snapshot);
    // The comparison is exact, which suits the values in the table: 12.5, 200.25 and 0.5 have
    // exact binary forms.
    EXPECT_EQ(snapshot->content.positionSeconds, row.positionSeconds);
    EXPECT_EQ(snapshot->content.durationSeconds, row.durationSeconds);
}

INSTANTIATE_TEST_SUITE_P(Numbers, MediaReplyNumberTests,
                         ::testing::Values(NumberCase{"decimalPoint", "12.5", "200", music, 12.5, 200.0},
                                           NumberCase{"decimalComma", "12,5", "200,25", music, 12.5, 200.25},
                                           NumberCase{"spacesAndTabsAround", " \t12\t ", " 3 ", music, 12, 3.0},
                                           NumberCase{"negativePositionIsZero", "-4", "10", music, 0, 10.0},
                                           NumberCase{"zeroDurationIsNone", "1", "0", music, 1, std::nullopt},
                                           NumberCase{"negativeDurationIsNone", "1", "-5", spotify, 1, std::nullopt},
                                           NumberCase{"spotifyMilliseconds", "1", "500", spotify, 1, 0.5},
                                           NumberCase{"musicSeconds", "1", "500", music, 1, 500.0},
                                           NumberCase{"exponent", "1e2", "2E1", music, 100, 20.0},
                                           NumberCase{"hugeNegativePositionIsZero", "-1e300", "1", music, 0, 1.0}),
                         testing_support::CaseName());

// For music the eighth field is shuffling and the ninth the favorite mark. Comparing the whole
// content also requires that members not set below keep their defaults.
TEST(MediaReplyParserTests, readsEveryFieldOfAMusicRecord) {
    const auto snapshot = MediaReplyParser::snapshot(
        "\n" + record({"paused", "Song", "Band", "Album", "3", "240", "ABC123", " TRUE ", "false"}) + " \n", music);
    ASSERT_TRUE(snapshot);
    MediaContent expected;
    expected.provider = music;
    expected.state = MediaContent::PlayerState::paused;
    expected.title = "Song";
    expected.artist = "Band";
    expected.album = "Album";
    expected.positionSeconds = 3;
    expected.durationSeconds = 240;
    expected.trackKey = "appleMusic:ABC123";
    expected.shuffleEnabled = true;
    expected.isFavorited = false;
    EXPECT_EQ(snapshot->content, expected);
    EXPECT_EQ(snapshot->artworkURL, std::nullopt);
}

// Here the eighth field is the artwork's address and the ninth shuffling, so nothing tells the
// favorite mark and it stays none. The key puts the provider's prefix before the player's own id,
// so an id that already begins with "spotify:" shows the word twice.
TEST(MediaReplyParserTests, readsTheStreamingPlayersArtworkAndShuffleFromItsOwnFields) {
    const auto snapshot = MediaReplyParser::snapshot(
        record({"playing", "Song", "Band", "", "3", "240000", "spotify:track:1", "https://i.example/a", "true"}),
        spotify);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->artworkURL, "https://i.example/a");
    EXPECT_EQ(snapshot->content.shuffleEnabled, true);
    EXPECT_EQ(snapshot->content.isFavorited, std::nullopt);
    EXPECT_EQ(snapshot->content.album, std::nullopt);
    EXPECT_EQ(snapshot->content.trackKey, "spotify:spotify:track:1");
    EXPECT_EQ(snapshot->content.durationSeconds, 240.0);
}

TEST(MediaReplyParserTests, leavesOptionalFieldsNoneWhenAbsentOrEmpty) {
    const std::string seven = record({"playing", "Song", "Band", "", "0", "0", ""});
    for (const auto provider : {music, spotify}) {
        const auto snapshot = MediaReplyParser::snapshot(seven, provider);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->content.shuffleEnabled, std::nullopt);
        EXPECT_EQ(snapshot->content.isFavorited, std::nullopt);
        EXPECT_EQ(snapshot->artworkURL, std::nullopt);
        // Without an id the key falls back on title and artist joined by a bar, as in
        // "appleMusic:Song|Band".
        EXPECT_EQ(snapshot->content.trackKey, std::string(rawValue(provider)) + ":Song|Band");
    }
    // An eighth field that is present but empty must read like an absent one. Empty title and
    // artist do not fail the record either; they leave the bare bar as the key.
    const auto emptyArtwork =
        MediaReplyParser::snapshot(record({"playing", "", "", "", "0", "0", "", "", ""}), spotify);
    ASSERT_TRUE(emptyArtwork);
    EXPECT_EQ(emptyArtwork->artworkURL, std::nullopt);
    EXPECT_EQ(emptyArtwork->content.trackKey, "spotify:|");
}

// Blanks around numbers and booleans are dropped, but those in titles and artists are part of the
// text and must come through.
TEST(MediaReplyParserTests, keepsFreeTextFieldsUntrimmed) {
    const auto snapshot = MediaReplyParser::snapshot(record({"playing", " Song ", "\tBand", "", "0", "0", "x"}), music);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->content.title, " Song ");
    EXPECT_EQ(snapshot->content.artist, "\tBand");
}

// A text other than true or false gives none rather than false, so an unreadable field does not
// claim that shuffling is off.
TEST(MediaReplyParserTests, readsBooleansIgnoringCaseAndSurroundingWhiteSpace) {
    EXPECT_EQ(MediaReplyParser::boolean(" TRUE \n"), true);
    EXPECT_EQ(MediaReplyParser::boolean("False"), false);
    EXPECT_EQ(MediaReplyParser::boolean("yes"), std::nullopt);
    EXPECT_EQ(MediaReplyParser::boolean(""), std::nullopt);
    EXPECT_EQ(MediaReplyParser::boolean("t rue"), std::nullopt);
    EXPECT_EQ(MediaReplyParser::boolean(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace nimbrel
