// The media source's artwork requests through the real ArtworkStore: the players' bytes and addresses
// are decoded into the hub's thumbnail, refused addresses fetch nothing, and a request overtaken by a
// new track neither decodes nor keeps what still arrives for it. The network is a recording stand-in.
#include <map>
#include <set>
#include <utility>

#include <QBuffer>

#include "app/services/ArtworkStore.h"
#include "tests/app/sources/MediaSourceFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::snapshot;
using testing_support::track;
using ArtworkPhase = MediaHub::ArtworkPhase;

// Answers each address from `bodies` at once (a failure when it has none), except those in `held`,
// whose completions wait in `heldDownloads` for the test. Records every address asked for.
class RecordingArtworkNetworkLoader final : public ArtworkNetworkLoader {
public:
    std::map<std::string, QByteArray> bodies;
    std::set<std::string> held;
    std::vector<std::string> requested;
    std::vector<BoundedArtworkDownload::Completion> heldDownloads;

    // The address is recorded before the held check, so a held download counts as asked for. The
    // stop token is ignored: a completion in `heldDownloads` stays callable after the request was
    // given up, which is how a test delivers bytes too late.
    void download(const QUrl& url, const std::stop_token&, BoundedArtworkDownload::Completion completion) override {
        const std::string address = url.toString().toStdString();
        requested.push_back(address);
        if (held.contains(address)) {
            heldDownloads.push_back(std::move(completion));
            return;
        }
        const auto body = bodies.find(address);
        if (body == bodies.end()) {
            completion(ArtworkDownloadFailure::invalidResponse);
        } else {
            completion(body->second);
        }
    }
};

// Encodes a one-colour image of the given size, written through a buffer into `bytes`. PNG is
// lossless, so a test can compare a shown pixel with the exact colour; the JPEG cover is checked
// only for its size.
QByteArray cover(QColor colour, QSize size, const char* format = "PNG") {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class MediaSourceArtworkStoreTest : public testing_support::MediaSourceFixture {
protected:
    // The base constructor has already built a source over the fake loader. This one replaces it,
    // keeping the same clock, executor and players, so the base helpers and the base destructor's
    // stop() act on the source with the real store.
    MediaSourceArtworkStoreTest() {
        testing_support::qtApplication();
        source = MediaSource::create(
            clock, main, workspace,
            {{MediaProviderID::otherPlayers, musicPlayer}, {MediaProviderID::spotify, streamingPlayer}}, store);
    }

    // Runs the main and the decoding executors until neither has work.
    void settle() {
        // Work done on one executor can queue work on the other, so a single pass over both is not
        // enough.
        while (main.pendingCount() > 0 || decode->pendingCount() > 0) {
            main.runUntilIdle();
            decode->runUntilIdle();
        }
    }
    // The base advance() runs only the main executor and would leave the decoding of covers
    // waiting.
    void advanceAndSettle(Duration delta) {
        clock.advance(delta);
        settle();
    }
    std::optional<QImage> shownArtwork() const { return source->hub().artwork().value(); }

    std::shared_ptr<ManualExecutor> decode = std::make_shared<ManualExecutor>();
    std::shared_ptr<RecordingArtworkNetworkLoader> network = std::make_shared<RecordingArtworkNetworkLoader>();
    // Built from `decode` and `network`, so it must stay declared after them.
    std::shared_ptr<ArtworkStore> store = std::make_shared<ArtworkStore>(main, decode, network);
};

TEST_F(MediaSourceArtworkStoreTest, MusicCoverBytesAreDecodedIntoTheShownThumbnail) {
    musicPlayer->answer = snapshot(track(music, "m", State::playing));
    musicPlayer->artworkAnswers = {cover(Qt::red, {600, 300}, "JPEG").toStdString()};
    startSource(true, false);
    settle();
    EXPECT_EQ(artworkPhase(), ArtworkPhase::ready("m"));
    ASSERT_TRUE(shownArtwork());
    // The 2:1 shape survives the shrinking: 600 × 300 becomes 128 × 64.
    EXPECT_EQ(shownArtwork()->size(), QSize(128, 64));
    EXPECT_TRUE(network->requested.empty());
}

// `phaseAtOnce` is compared before the clock moves and `phaseAfterRetry` 700 ms later; `downloads`
// is the total over both.
struct AddressCase {
    const char* name;
    std::string url;
    std::size_t downloads;
    ArtworkPhase phaseAtOnce;
    ArtworkPhase phaseAfterRetry;
};
using testing_support::PrintTo;

class StreamingAddressTest : public MediaSourceArtworkStoreTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(StreamingAddressTest, OnlyAnAllowedAddressIsDownloadedAndARefusedOneEndsUnavailableAfterTheRetry) {
    const AddressCase& row = GetParam();
    // Only the allowed address has a body. A refused one would also fail if it were asked for, so
    // the phases alone can't tell a refusal from a failed download; the count of requests does.
    network->bodies["https://i.scdn.co/image/s"] = cover(Qt::blue, {640, 640});
    streamingPlayer->answer = snapshot(track(streaming, "s", State::paused), row.url);
    startSource(false, true);
    settle();
    EXPECT_EQ(artworkPhase(), row.phaseAtOnce);
    advanceAndSettle(Duration::milliseconds(700));
    EXPECT_EQ(artworkPhase(), row.phaseAfterRetry);
    EXPECT_EQ(network->requested.size(), row.downloads);
    EXPECT_EQ(streamingPlayer->artworkFetches, 0) << "an address is never replaced by the player's bytes";
}

// The look-alike host is the allowed one with a letter put in front, so a comparison of endings
// alone would let it through.
INSTANTIATE_TEST_SUITE_P(Addresses, StreamingAddressTest,
                         ::testing::Values(AddressCase{"allowed", "https://i.scdn.co/image/s", 1,
                                                       ArtworkPhase::ready("s"), ArtworkPhase::ready("s")},
                                           AddressCase{"plainHTTP", "http://i.scdn.co/image/s", 0,
                                                       ArtworkPhase::loading("s"), ArtworkPhase::unavailable("s")},
                                           AddressCase{"lookAlikeHost", "https://xi.scdn.co/image/s", 0,
                                                       ArtworkPhase::loading("s"), ArtworkPhase::unavailable("s")}),
                         testing_support::CaseName());

TEST_F(MediaSourceArtworkStoreTest, ADownloadOvertakenByANewTrackIsNeitherDecodedNorKept) {
    const std::string first = "https://i.scdn.co/image/a";
    const std::string second = "https://i.scdn.co/image/b";
    network->held = {first};
    network->bodies[second] = cover(Qt::blue, {300, 300});
    streamingPlayer->answer = snapshot(track(streaming, "a", State::playing), first);
    startSource(false, true);
    settle();
    ASSERT_EQ(artworkPhase(), ArtworkPhase::loading("a"));
    ASSERT_EQ(network->heldDownloads.size(), 1U);

    streamingPlayer->answer = snapshot(track(streaming, "b", State::playing), second);
    // This makes the source poll without the clock moving, so the new track arrives while the
    // first download is still held.
    source->noteHUDInteractive(true);
    settle();
    EXPECT_EQ(artworkPhase(), ArtworkPhase::ready("b"));

    network->heldDownloads[0](cover(Qt::red, {300, 300}));  // the first track's bytes come after all
    // Only main runs here: settle() would also run a decoding job and empty the queue before the
    // count could show it.
    main.runUntilIdle();
    EXPECT_EQ(decode->pendingCount(), 0U);
    settle();
    EXPECT_EQ(artworkPhase(), ArtworkPhase::ready("b"));
    ASSERT_TRUE(shownArtwork());
    // The late cover is red and the second track's is blue, so one pixel tells which is shown.
    EXPECT_EQ(shownArtwork()->pixelColor(0, 0), QColor(Qt::blue));

    network->held.clear();
    // The first address is answered from now on. Had the late bytes been kept, returning to this
    // track would need no third request.
    network->bodies[first] = cover(Qt::red, {300, 300});
    streamingPlayer->answer = snapshot(track(streaming, "a", State::playing), first);
    advanceAndSettle(Duration::seconds(5));  // the loop's next poll
    EXPECT_EQ(artworkPhase(), ArtworkPhase::ready("a"));
    EXPECT_EQ(network->requested, (std::vector<std::string>{first, second, first})) << "nothing was kept for a";
}

}  // namespace
}  // namespace nimbrel
