// What a player's properties say, read from the values a player may send.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>

#include "platform/mpris/MprisPlayerProperties.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;
using enum MediaContent::Provider;

// The full track that the other cases vary by one field. Its length is in microseconds, as MPRIS
// sends it: 200'500'000 is read as 200.5 seconds. Two artists are given so that joining them
// shows, as "Band, Guest".
QVariantMap track() {
    return {{"xesam:title", "Song"},
            {"xesam:artist", QStringList{"Band", "Guest"}},
            {"xesam:album", "LP"},
            {"mpris:length", qlonglong{200'500'000}},
            {"mpris:trackid", QVariant::fromValue(QDBusObjectPath("/org/example/Track/7"))},
            {"mpris:artUrl", "https://i.example/cover"}};
}

// The position is in microseconds too: 12'500'000 is read as 12.5 seconds.
QVariantMap playing(QVariantMap metadata = track()) {
    return {{"PlaybackStatus", "Playing"},
            {"Metadata", metadata},
            {"Position", qlonglong{12'500'000}},
            {"Shuffle", true}};
}

// The map is taken by value, so the caller's stays as it was. An invalid QVariant is stored under
// the name and does not remove it, unlike in `withTrack`.
QVariantMap with(QVariantMap properties, const QString& name, const QVariant& value) {
    properties[name] = value;
    return properties;
}

QVariantMap withTrack(const QString& name, const QVariant& value) {
    QVariantMap metadata = track();
    // An invalid value stands for a field the player did not send, so the key is taken out
    // altogether.
    if (value.isValid()) {
        metadata[name] = value;
    } else {
        metadata.remove(name);
    }
    return playing(metadata);
}

TEST(MprisPlayerPropertiesTest, ReadsAPlayingTrack) {
    const MediaFetchResult result = MprisPlayerProperties::fetchResult(playing(), spotify);
    // The content is dereferenced below, so any other outcome has to end the test here.
    ASSERT_EQ(result.kind(), MediaFetchResult::Case::snapshot);
    // Each field is spelled out, since the cases further down compare with content read by the
    // same code. The key is the provider's name, a colon and the track's object path.
    const MediaContent expected{.provider = spotify,
                                .state = MediaContent::PlayerState::playing,
                                .title = "Song",
                                .artist = "Band, Guest",
                                .album = "LP",
                                .positionSeconds = 12.5,
                                .durationSeconds = 200.5,
                                .trackKey = "spotify:/org/example/Track/7",
                                .shuffleEnabled = true};
    EXPECT_EQ(result.content()->content, expected);
    EXPECT_EQ(result.content()->artworkURL, "https://i.example/cover");
}

struct OutcomeCase {
    std::string name;
    QVariantMap properties;
    MediaFetchResult::Case expected;
};

class OutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeTest, TellsTheOutcomeByStatusAndTrack) {
    EXPECT_EQ(MprisPlayerProperties::fetchResult(GetParam().properties, otherPlayers).kind(), GetParam().expected);
}

// A stopped player needs no metadata to be told as stopped, and a paused one with a track gives a
// snapshot like a playing one. A status that is absent, unknown or not text fails, and so does a
// track without a readable title: the numbers 1 and 5 are not turned into text. Metadata of the
// wrong type fails in the same way as an empty map.
INSTANTIATE_TEST_SUITE_P(
    Statuses, OutcomeTest,
    ::testing::Values(
        OutcomeCase{"Stopped", {{"PlaybackStatus", "Stopped"}}, MediaFetchResult::Case::stopped},
        OutcomeCase{"PausedWithATrack", with(playing(), "PlaybackStatus", "Paused"), MediaFetchResult::Case::snapshot},
        OutcomeCase{"NoStatus", with(playing(), "PlaybackStatus", QVariant()), MediaFetchResult::Case::failed},
        OutcomeCase{"AStatusTheInterfaceDoesNotKnow", with(playing(), "PlaybackStatus", "Buffering"),
                    MediaFetchResult::Case::failed},
        OutcomeCase{"AStatusThatIsNoText", with(playing(), "PlaybackStatus", 1), MediaFetchResult::Case::failed},
        OutcomeCase{"NoCurrentTrack", with(playing(), "Metadata", QVariantMap()), MediaFetchResult::Case::failed},
        OutcomeCase{"ATitleThatIsNoText", withTrack("xesam:title", 5), MediaFetchResult::Case::failed},
        OutcomeCase{"MetadataThatIsNoMap", with(playing(), "Metadata", "Song"), MediaFetchResult::Case::failed}),
    testing_support::CaseName());

// One player's answer that still gives a snapshot, though a field is absent, odd or out of range.
struct ContentCase {
    std::string name;
    QVariantMap properties;
    // What the content must show instead of the full track's.
    MediaContent expected;
    // Kept apart from the content because the result carries the address beside it; nullopt when
    // the cover is no web address.
    std::optional<std::string> artworkURL;
};

// The baseline comes from the code under test, so a fault in every reading alike would not show in
// these cases; ReadsAPlayingTrack pins the values themselves.
MediaContent fullTrack() {
    return MprisPlayerProperties::fetchResult(playing(), otherPlayers).content()->content;
}

// Takes a plain function pointer, so the lambdas given may not capture. Each names just the field
// that should differ, and the comparison then also proves that the others stayed the same.
MediaContent changed(void (*change)(MediaContent&)) {
    MediaContent content = fullTrack();
    change(content);
    return content;
}

class ContentTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ContentTest, ReadsWhatThePlayerGaveAndLeavesOutWhatItCannotRead) {
    const MediaFetchResult result = MprisPlayerProperties::fetchResult(GetParam().properties, otherPlayers);
    ASSERT_EQ(result.kind(), MediaFetchResult::Case::snapshot);
    EXPECT_EQ(result.content()->content, GetParam().expected);
    EXPECT_EQ(result.content()->artworkURL, GetParam().artworkURL);
}

// Without a track id, or with the path MPRIS reserves for no track, the key falls back to title
// and artist: "Song|Band, Guest" after the prefix, which is "appleMusic:" for this provider.
// Lengths are read from signed or unsigned integers, 3'000'000 giving 3 seconds, but zero and the
// text "200" give none. A position of -5 becomes 0, where a bad length is left out. A local cover
// costs the address alone: the content still equals the full track's.
INSTANTIATE_TEST_SUITE_P(
    Fields, ContentTest,
    ::testing::Values(
        ContentCase{"NoTrackIdKeysByTitleAndArtist", withTrack("mpris:trackid", QVariant()),
                    changed([](MediaContent& c) { c.trackKey = "appleMusic:Song|Band, Guest"; }),
                    "https://i.example/cover"},
        ContentCase{"TheNoTrackIdIsNoId",
                    withTrack("mpris:trackid",
                              QVariant::fromValue(QDBusObjectPath("/org/mpris/MediaPlayer2/TrackList/NoTrack"))),
                    changed([](MediaContent& c) { c.trackKey = "appleMusic:Song|Band, Guest"; }),
                    "https://i.example/cover"},
        ContentCase{"ATrackIdSentAsText", withTrack("mpris:trackid", "spotify:track:7"),
                    changed([](MediaContent& c) { c.trackKey = "appleMusic:spotify:track:7"; }),
                    "https://i.example/cover"},
        ContentCase{"OneArtistAsText", withTrack("xesam:artist", "Solo"),
                    changed([](MediaContent& c) { c.artist = "Solo"; }), "https://i.example/cover"},
        ContentCase{"AnEmptyAlbumIsNone", withTrack("xesam:album", ""),
                    changed([](MediaContent& c) { c.album.reset(); }), "https://i.example/cover"},
        ContentCase{"ALengthOfZeroIsNone", withTrack("mpris:length", 0),
                    changed([](MediaContent& c) { c.durationSeconds.reset(); }), "https://i.example/cover"},
        ContentCase{"ALengthThatIsNoNumberIsNone", withTrack("mpris:length", "200"),
                    changed([](MediaContent& c) { c.durationSeconds.reset(); }), "https://i.example/cover"},
        ContentCase{"AnUnsignedLengthIsRead", withTrack("mpris:length", qulonglong{3'000'000}),
                    changed([](MediaContent& c) { c.durationSeconds = 3; }), "https://i.example/cover"},
        ContentCase{"ANegativePositionIsZero", with(playing(), "Position", qlonglong{-5}),
                    changed([](MediaContent& c) { c.positionSeconds = 0; }), "https://i.example/cover"},
        ContentCase{"NoShuffleProperty", with(playing(), "Shuffle", QVariant()),
                    changed([](MediaContent& c) { c.shuffleEnabled.reset(); }), "https://i.example/cover"},
        ContentCase{"ALocalCoverIsNoAddress", withTrack("mpris:artUrl", "file:///tmp/cover.png"), fullTrack(),
                    std::nullopt},
        ContentCase{
            "AnOverlongTitleIsCut", withTrack("xesam:title", QString(5000, QLatin1Char('x'))),
            changed([](MediaContent& c) { c.title = std::string(MprisPlayerProperties::maximumTextLength, 'x'); }),
            "https://i.example/cover"}),
    testing_support::CaseName());

// The address is decoded, so "%20" becomes a space in the path. A web address, a file address
// without an absolute path and a missing one give no file.
TEST(MprisPlayerPropertiesTest, FindsOnlyAnAbsoluteLocalCoverFile) {
    EXPECT_EQ(MprisPlayerProperties::artworkFile(withTrack("mpris:artUrl", "file:///tmp/cover%20art.png")),
              "/tmp/cover art.png");
    EXPECT_EQ(MprisPlayerProperties::artworkFile(playing()), std::nullopt);
    EXPECT_EQ(MprisPlayerProperties::artworkFile(withTrack("mpris:artUrl", "file:cover.png")), std::nullopt);
    EXPECT_EQ(MprisPlayerProperties::artworkFile(withTrack("mpris:artUrl", QVariant())), std::nullopt);
}

TEST(MprisPlayerPropertiesTest, SeeksWithinTheTrackInMicroseconds) {
    EXPECT_EQ(MprisPlayerProperties::seekTargetMicroseconds(83.5), 83'500'000);
    EXPECT_EQ(MprisPlayerProperties::seekTargetMicroseconds(-3), 0);
    // 5e9 seconds is cut to 2'147'483'647, the largest signed 32-bit number, and then multiplied
    // by 1'000'000.
    EXPECT_EQ(MprisPlayerProperties::seekTargetMicroseconds(5e9), 2'147'483'647'000'000);
    // Infinity is refused, not cut to the limit like a large finite number, and NaN has no place
    // in the range at all.
    EXPECT_EQ(MprisPlayerProperties::seekTargetMicroseconds(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(MprisPlayerProperties::seekTargetMicroseconds(std::nan("")), std::nullopt);
}

// The entry names a desktop file without ".desktop"; anything that could name a path or carry other
// text is no entry.
TEST(MprisPlayerPropertiesTest, ReadsOnlyAWellFormedDesktopEntry) {
    // Wrapped in a QDBusVariant because a property read over D-Bus arrives as a variant within the
    // reply.
    const auto entry = [](const QVariant& value) {
        return MprisPlayerProperties::desktopEntry(QVariant::fromValue(QDBusVariant(value)));
    };
    EXPECT_EQ(entry(QStringLiteral("org.gnome.Music")), "org.gnome.Music");
    EXPECT_EQ(entry(QStringLiteral("vlc")), "vlc");
    EXPECT_EQ(entry(QStringLiteral("spotify_client-1")), "spotify_client-1");
    // In turn: empty text, a path, a space, a letter outside ASCII, 256 characters, and a number,
    // which is refused though it could be turned into the text "42".
    for (const QVariant& refused :
         {QVariant(QString()), QVariant(QStringLiteral("../../bin/sh")), QVariant(QStringLiteral("my player")),
          QVariant(QStringLiteral("m\u00fcsic")), QVariant(QString(256, u'a')), QVariant(42)}) {
        // The value is printed on failure, since the loop would not otherwise tell which one was
        // let through.
        EXPECT_EQ(entry(refused), std::nullopt) << refused.toString().toStdString();
    }
}

}  // namespace
}  // namespace nimbrel
