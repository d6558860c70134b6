/*
 * Checks the mask that gives an effect view its rounded corners: its size, its shape, and when it
 * is made anew. The view keeps the mask between configurations, and the image's cache key shows
 * whether it is still the same one.
 */
#include "app/design/VisualEffectView.h"

#include <gtest/gtest.h>

#include <limits>

#include <QApplication>

#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

class VisualEffectViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::qtApplication(); }
};

TEST_F(VisualEffectViewTest, MaskIsRebuiltOnlyWhenTheRadiusChanges) {
    VisualEffectView::Configuration configuration;
    configuration.cornerRadius = 12;
    VisualEffectView view(configuration);
    // The side is twice the radius plus one middle pixel: 2 × 12 + 1 = 25, and 33 for a radius of
    // 16.
    ASSERT_EQ(view.maskImage().size(), QSize(25, 25));
    const qint64 first = view.maskImage().cacheKey();

    configuration.isEmphasized = true;
    configuration.appearanceName = VisualEffectView::AppearanceName::darkAqua;
    view.configure(configuration);
    EXPECT_EQ(view.maskImage().cacheKey(), first);

    configuration.cornerRadius = 16;
    view.configure(configuration);
    EXPECT_EQ(view.maskImage().size(), QSize(33, 33));

    for (double radius : {0.0, -4.0, std::numeric_limits<double>::quiet_NaN()}) {
        // Going back to 16 first gives the view a mask again, so each unusable radius has to clear
        // it itself.
        configuration.cornerRadius = 16;
        view.configure(configuration);
        configuration.cornerRadius = radius;
        view.configure(configuration);
        EXPECT_TRUE(view.maskImage().isNull()) << radius;
    }
}

TEST_F(VisualEffectViewTest, MaskHasRoundCornersAndAFullMiddle) {
    const QImage mask = VisualEffectView::roundedMask(12);
    EXPECT_EQ(qAlpha(mask.pixel(12, 12)), 255);
    // Halfway down the left side, where the two corner arcs meet, the mask reaches the edge.
    EXPECT_EQ(qAlpha(mask.pixel(0, 12)), 255);
    EXPECT_EQ(qAlpha(mask.pixel(0, 0)), 0);
}

}  // namespace
}  // namespace nimbrel
