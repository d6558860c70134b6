/*
 * Checks the lock screen settings pane against a live settings store and appearance source.
 * Changes travel both ways: a click on a tile ends up in the stored schema, and an update of the
 * schema shows up in the pane's controls. The material preview gets its services from the lock
 * widget parts and is checked for its sample content and for its layout at several widths.
 */
#include <gtest/gtest.h>

#include "app/lock/LockScreenMaterialPreview.h"
#include "app/lock/LockScreenSettingsView.h"
#include "app/settings/SettingsStylePicker.h"
#include "app/settings/SettingsStyleTile.h"
#include "app/settings/SettingsValueSlider.h"
#include "tests/app/lock/LockWidgetFixture.h"
#include "tests/app/settings/SettingsPaneFixture.h"

namespace nimbrel {
namespace {

// Member order matters: the preview services take their parts from the member above them, and the
// view takes both the panes and the services, so it is built last and destroyed first.
class LockScreenSettingsViewTest : public ::testing::Test {
protected:
    const AppearanceSettings& stored() const { return panes.settings->schema().value().appearance; }

    SettingsPaneFixture panes;
    testing_support::LockWidgetParts parts;
    LockMaterialPreviewServices previewServices{.wallClock = parts.wallClock,
                                                .clock = parts.clock,
                                                .frames = parts.frames,
                                                .mainExecutor = parts.mainExecutor,
                                                .output = parts.output};
    LockScreenSettingsView view{panes.environment(), nullptr, previewServices};
};

TEST_F(LockScreenSettingsViewTest, ThePlacementStatusShowsOnlyWhileTheCardIsOn) {
    // isHidden() tells whether the widget itself was hidden, so it gives an answer although this
    // test never shows the view.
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

    // Only the frost is written here, yet the stored style becomes frosted and the third tile is
    // selected: the style is derived from the frost. The slider rounds 67.6 to 68.
    panes.settings->update([](SettingsSchema& document) { document.appearance.lockScreenGlassFrost = 0.676; });
    EXPECT_EQ(stored().lockScreenGlassStyle, LockScreenGlassStyle::frosted);
    EXPECT_TRUE(picker->tiles()[2]->isSelected());
    SettingsValueSlider* frost = &view.frost();
    EXPECT_EQ(frost->valueText(), QStringLiteral("68 %"));

    panes.system.changeOptions({.reduceTransparency = true});
    EXPECT_FALSE(frost->isEnabled()) << "Reduce Transparency makes every style opaque";
}

TEST_F(LockScreenSettingsViewTest, ThePreviewShowsTheSampleCardWhereItFitsAndFollowsTheWidgetSize) {
    view.show();
    LockScreenMaterialPreview& preview = view.materialPreview();
    const LockMediaSnapshot& sample = preview.mediaCard().snapshot();
    EXPECT_EQ(sample.content.trackKey, "material-preview");
    EXPECT_EQ(sample.content.state, MediaContent::PlayerState::paused);
    EXPECT_EQ(sample.output->name, "Desk Headset") << "the real current output";
    EXPECT_TRUE(preview.playerCard().testAttribute(Qt::WA_TransparentForMouseEvents)) << "a sample takes no pointer";

    // The compact card needs 304 points of width: 280 for itself and 24 beside it. One less and
    // the narrow form replaces it. With room to spare the card stops growing at 320, or 360 when
    // comfortable. The preview's height is the card's plus 32, whether or not the card fits.
    const struct {
        int width;
        LockScreenWidgetSize size;
        bool full;
        QSize card;
        int height;
    } cases[] = {
        {304, LockScreenWidgetSize::compact, true, {280, 152}, 184},
        {303, LockScreenWidgetSize::compact, false, {}, 184},
        {500, LockScreenWidgetSize::compact, true, {320, 152}, 184},
        {500, LockScreenWidgetSize::comfortable, true, {360, 164}, 196},
        {10, LockScreenWidgetSize::comfortable, false, {}, 196},
    };
    for (const auto& c : cases) {
        AppearanceSettings appearance;
        appearance.lockScreenWidgetSize = c.size;
        panes.appearance.applySettings(appearance);
        // Only the width is set by hand; the height passed back is the one the preview took from
        // the widget size.
        preview.resize(c.width, preview.height());
        EXPECT_EQ(preview.height(), c.height) << c.width;
        EXPECT_EQ(!preview.playerCard().isHidden(), c.full) << c.width;
        EXPECT_EQ(preview.narrowForm().isHidden(), c.full) << c.width;
        if (c.full) {
            EXPECT_EQ(preview.cardFrame().size(), c.card) << c.width;
            // QRectF gives the exact middle, where QRect would round to a whole point: a 280 wide
            // card centred in 304 starts at 12, and 12 + 140 = 152.
            EXPECT_DOUBLE_EQ(QRectF(preview.cardFrame()).center().x(), c.width / 2.0) << "centred";
        }
    }
}

}  // namespace
}  // namespace nimbrel
