#include "app/overlay/CompactRibbonView.h"

#include <gtest/gtest.h>

#include <QAccessible>

#include "tests/app/overlay/OverlayViewFixture.h"

namespace nimbrel {
namespace {

class CompactRibbonViewTest : public OverlayViewFixture {
protected:
    void setIdleContent(IdleContent content) {
        HUDStoreSettings storeSettings;
        storeSettings.idleContent = content;
        store->applySettings(storeSettings);
    }
};

TEST_F(CompactRibbonViewTest, RefreshesOnATimerOnlyWhileShown) {
    CompactRibbonView ribbon(environment());
    ribbon.setFrames(frames(true));
    EXPECT_FALSE(ribbon.isRefreshTimerActive());
    ribbon.show();
    EXPECT_TRUE(ribbon.isRefreshTimerActive());
    ribbon.hide();
    EXPECT_FALSE(ribbon.isRefreshTimerActive());
}

TEST_F(CompactRibbonViewTest, FollowsTheIdleContentAndFadesTheTrailingWingIn) {
    setIdleContent(IdleContent::nothing);
    CompactRibbonView ribbon(environment());
    EXPECT_EQ(ribbon.trailingWing(), IdleWingContent::of(IdleWingContent::Case::none));
    EXPECT_EQ(ribbon.accessibleSummary(), "Idle");

    setIdleContent(IdleContent::calendar);
    EXPECT_EQ(ribbon.leadingWing(), IdleWingContent::of(IdleWingContent::Case::calendarDate));
    EXPECT_EQ(ribbon.trailingWing(), IdleWingContent::of(IdleWingContent::Case::calendarGlyph));
    EXPECT_DOUBLE_EQ(ribbon.trailingOpacity(), 0);
    for (int frame = 0; frame < 20; ++frame)
        clock.advance(1.0 / 60);
    EXPECT_DOUBLE_EQ(ribbon.trailingOpacity(), 1);
    EXPECT_TRUE(ribbon.accessibleSummary().startsWith("Calendar: "));

    setAnimation(AnimationIntensity::off);
    setIdleContent(IdleContent::nothing);
    EXPECT_DOUBLE_EQ(ribbon.trailingOpacity(), 1);
}

TEST_F(CompactRibbonViewTest, IsOneElementNamedAndValuedWithTheSummary) {
    CompactRibbonView ribbon(environment());
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&ribbon);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), "Nimbrel status ribbon");
    EXPECT_EQ(element->text(QAccessible::Value), ribbon.accessibleSummary());
}

TEST_F(CompactRibbonViewTest, ReadsTheWallClockForTheDate) {
    setIdleContent(IdleContent::calendar);
    CompactRibbonView ribbon(environment());
    const double before = ribbon.inputs().now.secondsSinceReferenceDate;
    wallClock.advance(Duration::seconds(86'400));
    ribbon.refresh();
    EXPECT_DOUBLE_EQ(ribbon.inputs().now.secondsSinceReferenceDate, before + 86'400);
}

}  // namespace
}  // namespace nimbrel
