// The Bluetooth device row as the expanded island's module row builds it.
#include "app/expanded/BluetoothDeviceView.h"

#include <gtest/gtest.h>

#include <memory>

#include <QLayout>

#include "app/bluetooth/BluetoothSymbolTile.h"
#include "app/bluetooth/HeadphoneArtworkView.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/expanded/ModuleViewFactory.h"
#include "core/settings/SettingsSchema.h"
#include "tests/app/expanded/ExpandedViewFixture.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using State = BluetoothAudioContent::ConnectionState;

// The appearance, the frame clock and the scale and animation setters come from the base fixture;
// only the preferences are added here.
class BluetoothDeviceViewTest : public ExpandedViewFixture {
protected:
    // The environment holds pointers to the fixture's preferences and clock. The views are locals
    // of the test bodies, so they are destroyed before the objects they point to.
    ModuleViewEnvironment environment() {
        return {.appearance = appearance, .preferences = &preferences, .frames = &clock};
    }
    std::unique_ptr<BluetoothDeviceView> shown(const BluetoothAudioContent& content) {
        auto view = std::make_unique<BluetoothDeviceView>(environment(), content);
        view->resize(320, 44);
        view->show();
        return view;
    }

    HUDPreferencesModel preferences;
};

TEST_F(BluetoothDeviceViewTest, TheModuleRowBuildsItForBluetoothEvents) {
    const HUDEvent event = testing_support::EventBuilder{.content = BluetoothAudioContent{.deviceName = "Pods",
                                                                                          .symbolName = "airpodspro"}}
                               .build();
    std::unique_ptr<QWidget> view(ModuleViewFactory::make(event, ModuleVariant::row, environment()));
    // The cast gives null for any other widget class, so this checks which view the factory picked
    // as well as that it built one.
    EXPECT_NE(qobject_cast<BluetoothDeviceView*>(view.get()), nullptr);
}

TEST_F(BluetoothDeviceViewTest, ShowsTheProductOrTheSymbolTileAndReadsTheDeviceOut) {
    const auto pods = shown({.deviceName = "AirPods Pro & Co",
                             .connectionState = State::lowBattery,
                             .symbolName = "airpodspro",
                             .battery = {std::nullopt, 15, 30, 80}});
    // The symbol name decides the tile: airpodspro has product artwork, while hifispeaker below
    // falls back to the symbol tile.
    EXPECT_NE(qobject_cast<HeadphoneArtworkView*>(pods->tile()), nullptr);
    EXPECT_EQ(pods->accessibleLabel(), "AirPods Pro & Co");
    EXPECT_EQ(pods->accessibleValue(), "Low battery, Left 15%, Right 30%, Case 80%");
    // Tile, texts, spacer and badge.
    EXPECT_EQ(pods->layout()->count(), 4);

    const auto speaker = shown({.deviceName = "<b>Speaker</b>", .symbolName = "hifispeaker"});
    EXPECT_NE(qobject_cast<BluetoothSymbolTile*>(speaker->tile()), nullptr);
    EXPECT_EQ(speaker->accessibleLabel(), "<b>Speaker</b>");
    EXPECT_EQ(speaker->accessibleValue(), "Connected");
    // A device without battery levels gets no badge item at all, so the layout has one entry fewer
    // than for the pods.
    EXPECT_EQ(speaker->layout()->count(), 3);

    // The style changes while the pods view is already built. Its tile has to be asked for again,
    // because the artwork widget is replaced by one of another class.
    SettingsSchema document;
    document.notifications.bluetooth.artworkStyle = HeadphoneArtworkStyle::symbols;
    preferences.apply(document);
    EXPECT_NE(qobject_cast<BluetoothSymbolTile*>(pods->tile()), nullptr);
}

TEST_F(BluetoothDeviceViewTest, TheTileScalesWithinItsBoundsAndMaterializesOnlyWithFullMotion) {
    // The scale is set before the view is built here and changed on the living view further down,
    // so both paths are covered.
    setSizeScale(0.5);
    const auto small = shown({.deviceName = "Speaker", .symbolName = "hifispeaker"});
    EXPECT_EQ(small->tile()->width(), 26);
    EXPECT_EQ(small->layout()->spacing(), 8);

    const auto* tile = qobject_cast<BluetoothSymbolTile*>(small->tile());
    ASSERT_NE(tile, nullptr);
    // The clock has not advanced yet, so the tile must still be short of its final state. The loop
    // then runs 120 frames of 1/60 s, two seconds in all, which lets the animation settle.
    EXPECT_LT(tile->materialized(), 1);
    for (int frame = 0; frame < 120; ++frame)
        clock.advance(1.0 / 60);
    EXPECT_NEAR(tile->materialized(), 1, 1e-3);

    setSizeScale(2.0);
    // Going from 0.5 to 2.0 would make 26 into 104 if the width simply followed the scale; 51
    // shows that it is held within bounds.
    EXPECT_EQ(small->tile()->width(), 51);

    // Animation is switched off before the view is created, so the tile starts at its final value
    // without a single frame of the clock.
    setAnimation(AnimationIntensity::off);
    const auto still = shown({.deviceName = "Speaker", .symbolName = "hifispeaker"});
    EXPECT_DOUBLE_EQ(qobject_cast<BluetoothSymbolTile*>(still->tile())->materialized(), 1);
}

}  // namespace
}  // namespace nimbrel
