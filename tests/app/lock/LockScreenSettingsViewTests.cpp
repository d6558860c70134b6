#include <gtest/gtest.h>

#include "app/lock/LockScreenSettingsView.h"
#include "app/settings/SettingsStylePicker.h"
#include "app/settings/SettingsStyleTile.h"
#include "app/settings/SettingsValueSlider.h"
#include "tests/app/settings/SettingsPaneFixture.h"

namespace nimbrel {
namespace {

class LockScreenSettingsViewTest : public ::testing::Test {
protected:
    const AppearanceSettings& stored() const { return panes.settings->schema().value().appearance; }

    SettingsPaneFixture panes;
    LockScreenSettingsView view{panes.environment(), nullptr};
};

TEST_F(LockScreenSettingsViewTest, ThePlacementStatusShowsOnlyWhileTheCardIsOn) {
    EXPECT_FALSE(view.placementStatus().isHidden());
    panes.settings->update([](SettingsSchema& document) { document.general.lockScreenWidgetEnabled = false; });
    EXPECT_TRUE(view.placementStatus().isHidden());
    panes.settings->update([](SettingsSchema& document) { document.general.lockScreenWidgetEnabled = true; });
    EXPECT_FALSE(view.placementStatus().isHidden());
}

TEST_F(LockScreenSettingsViewTest, ATileWritesItsPresetFrostAndTheStyleFollowsTheFrost) {
    SettingsStylePicker* picker = &view.glassStyles();
    picker->tiles()[1]->click();
    EXPECT_DOUBLE_EQ(stored().lockScreenGlassFrost, 0.5);
    EXPECT_EQ(stored().lockScreenGlassStyle, LockScreenGlassStyle::glass);

    panes.settings->update([](SettingsSchema& document) { document.appearance.lockScreenGlassFrost = 0.676; });
    EXPECT_EQ(stored().lockScreenGlassStyle, LockScreenGlassStyle::frosted);
    EXPECT_TRUE(picker->tiles()[2]->isSelected());
    SettingsValueSlider* frost = &view.frost();
    EXPECT_EQ(frost->valueText(), QStringLiteral("68 %"));

    panes.system.changeOptions({.reduceTransparency = true});
    EXPECT_FALSE(frost->isEnabled()) << "Reduce Transparency makes every style opaque";
}

}  // namespace
}  // namespace nimbrel
