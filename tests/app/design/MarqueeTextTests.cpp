/*
 * These tests cover scrolling text at two levels: the pure functions that decide whether text
 * scrolls and where it stands at a given time, and the widget that applies them. The widget tests
 * move a manual clock and switch the fake system's motion option, so no real time passes.
 */
#include "app/design/MarqueeText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/MarqueeMotion.h"
#include "core/time/ManualTimeSource.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

TEST(MarqueeMotionTest, ScrollsOnlyPastOnePointOfOverflowAtFullMotion) {
    using M = ResolvedMotionBehavior;
    // An overflow of exactly 1 point does not scroll; 1.5 does.
    EXPECT_FALSE(MarqueeMotion::scrolls(101, 100, M::full));
    EXPECT_TRUE(MarqueeMotion::scrolls(101.5, 100, M::full));
    EXPECT_FALSE(MarqueeMotion::scrolls(300, 100, M::reduced));
    EXPECT_FALSE(MarqueeMotion::scrolls(300, 100, M::off));
    EXPECT_FALSE(MarqueeMotion::scrolls(50, 100, M::full));
}

TEST(MarqueeMotionTest, OffsetRestsSlidesRestsAndSlidesBack) {
    struct Case {
        double t;
        double offset;
    };
    // The text rests 1.8 s, slides at 28 points per second, rests 1.8 s and slides back. For 28
    // points the cycle is 1.8 + 1 + 1.8 + 1 = 5.6 s, so 2.3 s is half way out and 5.1 s half way
    // back. Times before the start give 0.
    const Case cases[] = {
        {0, 0}, {1.79, 0}, {2.3, 14}, {2.8, 28}, {4.59, 28}, {5.1, 14}, {5.6, 0}, {5.6 + 2.3, 14}, {-3, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MarqueeMotion::offset(c.t, 28), c.offset, 1e-9) << c.t;
    EXPECT_NEAR(MarqueeMotion::offset(3.8, 56), 56, 1e-9);  // a 7.6 s cycle for 56 points
    EXPECT_NEAR(MarqueeMotion::offset(7.6, 56), 0, 1e-9);
}

class MarqueeTextTest : public ::testing::Test {
protected:
    // Qt needs an application object before the first widget is made.
    static void SetUpTestSuite() { testing_support::qtApplication(); }
    testing_support::FakeSystemAppearance system;
    AppearanceModel appearance{system};
    ManualTimeSource clock;
};

TEST_F(MarqueeTextTest, OverflowingTextScrollsOnlyAtFullMotionAndRestartsOnANewText) {
    const QString title = "A rather long track title that cannot possibly fit";
    MarqueeText label(appearance, clock, title, QFont(), DesignTokens::textPrimary);
    label.resize(60, 20);
    label.show();
    ASSERT_GT(label.textWidth(), 61);
    EXPECT_TRUE(label.isScrolling());
    clock.advance(Duration::milliseconds(2300));
    // After the rest of 1.8 s, 0.5 s of sliding at 28 points per second gives 14, whatever the
    // font's exact overflow.
    EXPECT_NEAR(label.currentOffset(), 14, 1e-6);

    label.setText(title + " (live)");
    // The clock has not moved since the last check, so 0 can only come from the restart.
    EXPECT_EQ(label.currentOffset(), 0);
    EXPECT_EQ(label.accessibleName(), title + " (live)");

    system.changeOptions({.reduceMotion = true});
    EXPECT_FALSE(label.isScrolling());
    EXPECT_EQ(label.accessibleName(), title + " (live)");
    system.changeOptions({});
    EXPECT_TRUE(label.isScrolling());
}

TEST_F(MarqueeTextTest, FittingTextStaysStill) {
    MarqueeText label(appearance, clock, "Hi", QFont(), DesignTokens::textPrimary);
    // The cast drops the fraction, and the added point makes the label at least as wide as its
    // text: 12.4 becomes 13.
    label.resize(static_cast<int>(label.textWidth()) + 1, 20);
    label.show();
    EXPECT_FALSE(label.isScrolling());
    EXPECT_EQ(label.currentOffset(), 0);
}

}  // namespace
}  // namespace nimbrel
