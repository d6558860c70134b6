/*
 * Checks the decoder's scaling and refusals, then the store's caching, its closing, and what it
 * does with overlapping, failed, cancelled and disallowed requests. A request starts a coroutine
 * whose fetcher parks a completion in the fixture; the test calls that completion with bytes, and
 * settle() turns the main and the decode executor until the image, or its absence, lands in the
 * test's vector. Because both executors are run by hand, a test decides how far a request has got
 * at each assertion.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "app/services/ArtworkDecoder.h"
#include "app/services/ArtworkStore.h"
#include "app/services/AwaitedCompletion.h"
#include "core/concurrency/ManualExecutor.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

QByteArray encoded(int width, int height, const char* format = "PNG") {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(ArtworkDecoderTests, scalesTheLongerSideTo128AndRefusesWhatDoesNotDecodeOrIsTooLarge) {
    // The longer side sets the scale: 128 / 4000 takes 2000 down to 64.
    const auto wide = ArtworkDecoder::downsample(encoded(4000, 2000), 128);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->size(), QSize(128, 64));
    // 300 × 128 / 3000 is 12.8, and the expected 12 means the fraction is cut off rather than
    // rounded.
    const auto tall = ArtworkDecoder::downsample(encoded(300, 3000, "JPEG"), 128);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->size(), QSize(12, 128));
    EXPECT_EQ(ArtworkDecoder::downsample(encoded(40, 20), 128)->size(), QSize(40, 20)) << "small art keeps its size";
    EXPECT_FALSE(ArtworkDecoder::downsample("not an image", 128));
    EXPECT_FALSE(ArtworkDecoder::downsample({}, 128));
    // A few bytes that declare a 100000 × 100000 image are refused before any pixel is decoded.
    EXPECT_FALSE(ArtworkDecoder::downsample("P5\n100000 100000\n255\n", 128));
}

using Completion = std::function<void(std::optional<std::string>)>;

// Cover bytes that arrive when the test calls the completion parked in `parked`; `completed` tells
// which were called.
MediaCall<std::optional<std::string>> parkedFetch(Executor& main, std::vector<Completion>& parked,
                                                  std::vector<std::shared_ptr<bool>>& completed) {
    AwaitedCompletion<std::optional<std::string>> parking(
        main, [&parked, &completed](const std::stop_token&, Completion completion) {
            // The flag is shared between the parked completion and `completed`, so it can still be
            // read after the call. Both vectors grow together here, which keeps one index valid
            // for the same fetch in each.
            auto done = std::make_shared<bool>(false);
            completed.push_back(done);
            parked.push_back([done, completion = std::move(completion)](std::optional<std::string> bytes) {
                *done = true;
                completion(std::move(bytes));
            });
        });
    // `parking` is a local of this coroutine, so it stays alive in the frame while the fetch is
    // suspended.
    co_return co_await parking;
}

// Records the store's answer unless the request was cancelled meanwhile (its answers then may be gone).
Task ask(MediaArtworkLoader& store, std::string key, std::optional<std::string> url,
         MediaArtworkLoader::DataFetcher fetcher, std::vector<std::optional<QImage>>& answers) {
    auto call = store.artwork(std::move(key), std::move(url), std::move(fetcher));
    std::optional<QImage> answer = co_await call;
    // Asked after the wait, so a cancellation that came during it is seen. The fixture's
    // destructor completes parked requests when the test's own vectors are already gone; a request
    // cancelled by then must not touch `answers`.
    const std::stop_token token = co_await currentStopToken();
    if (!token.stop_requested()) {
        answers.push_back(std::move(answer));
    }
}

// The store on hand-run executors: the main one and the decoder's. Cover bytes come from the data
// fetcher, completed when the test says.
class ArtworkStoreTests : public ::testing::Test {
protected:
    ArtworkStoreTests() { testing_support::qtApplication(); }
    // A fetcher calls its completion exactly once: what the test left parked ends with no bytes, so no
    // request stays suspended.
    ~ArtworkStoreTests() override {
        for (std::size_t index = 0; index < parked.size(); ++index) {
            if (!*completed[index]) {
                parked[index](std::nullopt);
            }
        }
        // The members still exist in the destructor's body, so the resumed requests can finish
        // before the store and the executors go.
        settle();
    }

    // A fetcher that parks its completion for the test to call.
    MediaArtworkLoader::DataFetcher parkingFetcher() {
        return [this] { return parkedFetch(main, parked, completed); };
    }

    TaskHandle request(const std::string& key, std::vector<std::optional<QImage>>& answers,
                       std::optional<std::string> url = std::nullopt) {
        // Tests read `answers` and `parked` straight after this call, so the request has to run up
        // to its first wait without an executor being turned.
        return spawn(ask(store, key, std::move(url), parkingFetcher(), answers));
    }

    void settle() {
        // Work on one executor can queue more on the other, so a single pass over both is not
        // enough; the loop ends when neither has anything left.
        while (main.pendingCount() > 0 || decode->pendingCount() > 0) {
            main.runUntilIdle();
            decode->runUntilIdle();
        }
    }

    ManualExecutor main;
    std::shared_ptr<ManualExecutor> decode = std::make_shared<ManualExecutor>();
    // Declared after both executors, so it is destroyed before them.
    ArtworkStore store{main, decode, std::make_shared<ArtworkNetworkLoader>()};
    std::vector<Completion> parked;
    std::vector<std::shared_ptr<bool>> completed;
};

TEST_F(ArtworkStoreTests, producesAKeyOnceAndThenAnswersFromTheCache) {
    std::vector<std::optional<QImage>> first;
    std::vector<std::optional<QImage>> second;
    const TaskHandle producing = request("track", first);
    const TaskHandle overlapping = request("track", second);
    ASSERT_EQ(second.size(), 1U);
    EXPECT_FALSE(second[0]) << "a second request while the first loads gets none at once";

    ASSERT_EQ(parked.size(), 1U);
    parked[0](encoded(4000, 2000).toStdString());
    settle();
    ASSERT_EQ(first.size(), 1U);
    ASSERT_TRUE(first[0]);
    EXPECT_EQ(first[0]->size(), QSize(128, 64));

    // No settle() follows: a cached image has to be in the vector by the time request() returns.
    const TaskHandle cached = request("track", second);
    ASSERT_EQ(second.size(), 2U);
    EXPECT_EQ(second[1]->size(), QSize(128, 64));
    EXPECT_EQ(parked.size(), 1U) << "a cached key fetches nothing";

    store.removeAllCachedImages();
    const TaskHandle emptied = request("track", second);
    EXPECT_EQ(parked.size(), 2U) << "an emptied cache fetches again";
}

TEST_F(ArtworkStoreTests, remembersNoFailureAndDropsACancelledRequest) {
    std::vector<std::optional<QImage>> answers;
    {
        const TaskHandle undecodable = request("track", answers);
        parked.back()("not an image");
        settle();
    }
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_FALSE(answers[0]);

    TaskHandle cancelled = request("track", answers);
    EXPECT_EQ(parked.size(), 2U) << "a failure is tried again";
    cancelled.cancel();
    parked.back()(encoded(10, 10).toStdString());
    // The decode executor is left alone here, so a decode queued by mistake would still be pending
    // and be counted by the next check.
    main.runUntilIdle();
    EXPECT_EQ(decode->pendingCount(), 0U) << "bytes that arrive for a cancelled request are not decoded";
    settle();
    EXPECT_EQ(answers.size(), 1U);

    const TaskHandle again = request("track", answers);
    EXPECT_EQ(parked.size(), 3U) << "nothing was cached and the key is free again";
}

TEST_F(ArtworkStoreTests, refusesADisallowedAddressWithoutFetching) {
    std::vector<std::optional<QImage>> answers;
    const TaskHandle refused = request("track", answers, "http://i.scdn.co/image/1");
    // The refusal is already there although neither executor was turned.
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_FALSE(answers[0]);
    EXPECT_TRUE(parked.empty());
}

TEST_F(ArtworkStoreTests, aClosedStoreLetsItsDecoderGoAndDecodesNothingMore) {
    std::vector<std::optional<QImage>> answers;
    const TaskHandle cached = request("cached", answers);
    parked.back()(encoded(20, 20).toStdString());
    settle();
    store.close();
    // The one owner left is the fixture's own `decode`.
    EXPECT_EQ(decode.use_count(), 1) << "the store no longer holds the decoder";

    const TaskHandle late = request("late", answers);
    // These bytes arrive after the close, when the store has no decoder to give them to, so the
    // request ends without an image.
    parked.back()(encoded(20, 20).toStdString());
    settle();
    const TaskHandle again = request("cached", answers);
    ASSERT_EQ(answers.size(), 3U);
    EXPECT_TRUE(answers[0]);
    EXPECT_FALSE(answers[1]);
    EXPECT_TRUE(answers[2]) << "the cache still answers";
}

}  // namespace
}  // namespace nimbrel
