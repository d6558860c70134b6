/*
 * Checks how the shelf's thumbnail store asks for pictures, keeps them, and lets them go. The
 * fixture's shelf holds two files, and a manual generator numbers the requests from 1 and answers
 * when told to. An answer reaches the store through the main executor, and the revision tells
 * whether what is shown has changed. The last test covers the choice of pixel scale on its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QColor>

#include "tests/app/shelf/ShelfHubFixture.h"

namespace nimbrel {
namespace {

using testing_support::ShelfHubTest;

QImage picture(QColor color) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

class ShelfThumbnailStoreTest : public ShelfHubTest {
public:
    // Both items are on the shelf before a test body starts, since a thumbnail is asked for with
    // an item of the hub.
    ShelfThumbnailStoreTest() { add({"a", "b"}); }

    std::optional<QImage> ask(const std::string& name, QSizeF size = QSizeF(48, 48)) {
        return store.thumbnail(item(name), size);
    }
    // Delivers the answer to the request as the generator would, from its thread through the main loop.
    void answer(std::uint64_t request, std::optional<QImage> image) {
        thumbnails.answer(request, std::move(image));
        // The answer is only posted to the main executor, so without this run the store would not
        // have it yet.
        main.runUntilIdle();
    }

    ShelfThumbnailStore& store = hub.thumbnails();
};

TEST_F(ShelfThumbnailStoreTest, AnItemIsAskedForOnceAtThePixelSizeAndItsAnswerRaisesTheRevision) {
    EXPECT_FALSE(ask("a"));
    EXPECT_FALSE(ask("a", QSizeF(96, 96)));
    ASSERT_EQ(thumbnails.requests.size(), 1U);
    // 48 points at the fixture's scale of 2 are 96 pixels. The second ask, at another size, adds
    // no request while the first is pending.
    EXPECT_EQ(thumbnails.requests.at(1).pixelSize, QSize(96, 96));
    answer(1, picture(Qt::red));
    EXPECT_EQ(store.revision().value(), 1U);
    ASSERT_TRUE(ask("a"));
    EXPECT_EQ(ask("a")->pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(ShelfThumbnailStoreTest, UnusableSizesAskForNothingAndLeaveTheItemToAskAgain) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(infinity, 48), QSizeF(48, nan), QSizeF(-4, 48)}) {
        EXPECT_FALSE(ask("a", size));
    }
    EXPECT_TRUE(thumbnails.requests.empty());
    // The refused sizes must not mark the item as asked for, or this usable size would bring no
    // request.
    ask("a");
    EXPECT_EQ(thumbnails.requests.size(), 1U);
}

TEST_F(ShelfThumbnailStoreTest, AFailedItemKeepsItsIconUntilItIsForgotten) {
    ask("a");
    answer(1, std::nullopt);
    EXPECT_EQ(store.revision().value(), 0U);
    // The failure is remembered, so a redraw does not ask again and again for a picture that
    // cannot be made.
    ask("a");
    EXPECT_EQ(thumbnails.requests.size(), 1U);
    const QIcon icon = store.icon(item("a"));
    // An equal cache key means the same icon came back, and the generator was asked for it once.
    EXPECT_EQ(store.icon(item("a")).cacheKey(), icon.cacheKey());
    EXPECT_EQ(thumbnails.iconRequests, 1);
    store.forget(id("a"));
    ask("a");
    EXPECT_EQ(thumbnails.requests.size(), 2U);
}

TEST_F(ShelfThumbnailStoreTest, AnAnswerForAForgottenRequestIsDropped) {
    ask("a");
    store.forget(id("a"));
    EXPECT_TRUE(thumbnails.cancelled.contains(1));
    // The item is asked for again before the old answer arrives: only the new answer counts.
    ask("a");
    // Answers are matched by request number, not by item: request 1 is for the same file, yet it
    // must not fill the place of request 2.
    answer(1, picture(Qt::red));
    EXPECT_FALSE(ask("a"));
    EXPECT_EQ(store.revision().value(), 0U);
    answer(2, picture(Qt::blue));
    EXPECT_EQ(ask("a")->pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(ShelfThumbnailStoreTest, ClearingCancelsEverythingAndRaisesTheRevisionEvenWhenEmpty) {
    store.clear();
    EXPECT_EQ(store.revision().value(), 1U);
    ask("a");
    ask("b");
    store.clear();
    EXPECT_EQ(thumbnails.cancelled, (std::set<std::uint64_t>{1, 2}));
    EXPECT_EQ(store.revision().value(), 2U);
    // Nothing is held after the clear, so forgetting the items changes nothing and leaves the
    // revision at 2.
    store.forget({id("a"), id("b")});
    EXPECT_EQ(store.revision().value(), 2U);
}

TEST(ShelfThumbnailScaleTests, AScaleBelowOneOrNotANumberIsOneAndNoneIsTheScreensOrTwo) {
    struct Case {
        std::optional<double> given;
        std::optional<double> screen;
        double scale;
    };
    const Case cases[] = {
        {0.5, std::nullopt, 1},
        {3, std::nullopt, 3},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt, 1},
        {std::numeric_limits<double>::infinity(), std::nullopt, 1},
        {std::nullopt, std::nullopt, 2},
        {std::nullopt, 1.5, 1.5},
        {std::nullopt, 0.5, 1},
    };
    for (const auto& testCase : cases) {
        // A given scale wins over the screen's, and 2 stands in when there is neither. Whichever
        // is used is raised to at least 1, so a screen at 0.5 gives 1, and NaN or infinity also
        // becomes 1.
        EXPECT_EQ(ShelfThumbnailStore::resolvedScale(testCase.given, testCase.screen), testCase.scale);
    }
}

}  // namespace
}  // namespace nimbrel
