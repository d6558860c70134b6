/*
 * Checks on a hand-moved clock that the copied mark lasts 1.2 s from the latest copy and leaves no
 * wait behind.
 */
#include <memory>

#include <gtest/gtest.h>

#include "app/shelf/ClipboardCopiedMark.h"
#include "core/time/ManualTimeSource.h"

namespace nimbrel {
namespace {

TEST(ClipboardCopiedMark, GoesAwayOnePointTwoSecondsAfterTheLastCopy) {
    ManualTimeSource clock;
    ClipboardCopiedMark mark(clock);
    EXPECT_FALSE(mark.copied().value());
    mark.markCopied();
    EXPECT_TRUE(mark.copied().value());
    clock.advance(Duration::milliseconds(1000));
    mark.markCopied();
    // This reaches 2100 ms: past the first copy's end at 1200 ms, short of the second's at 2200
    // ms.
    clock.advance(Duration::milliseconds(1100));
    EXPECT_TRUE(mark.copied().value()) << "the second copy starts the 1.2 s anew";
    clock.advance(Duration::milliseconds(100));
    EXPECT_FALSE(mark.copied().value());
    EXPECT_EQ(mark.copyGeneration(), 2U);
    EXPECT_EQ(clock.pendingSleeperCount(), 0U);
}

TEST(ClipboardCopiedMark, AMarkThatGoesCancelsItsWait) {
    ManualTimeSource clock;
    auto mark = std::make_unique<ClipboardCopiedMark>(clock);
    mark->markCopied();
    mark.reset();
    EXPECT_EQ(clock.pendingSleeperCount(), 0U);
    // Passes the cancelled wait's end, when a leftover wait would wake for a destroyed mark.
    clock.advance(Duration::milliseconds(1200));
}

}  // namespace
}  // namespace nimbrel
