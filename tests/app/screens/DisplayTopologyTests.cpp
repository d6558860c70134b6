// The screen list as display snapshots, on Qt's offscreen platform with two screens side by side: a
// monitor as the primary screen, and a laptop's panel at device pixel ratio 2 on its left, top edges
// aligned. (The offscreen platform orders its screens by name and makes the first one primary.)
#include "app/overlay/DisplayTopology.h"

#include <gtest/gtest.h>

#include <memory>

#include <QGuiApplication>
#include <QScreen>

#include "core/concurrency/ManualExecutor.h"
#include "core/display/NotchGeometry.h"
#include "platform/simulated/SimulatedDisplayNotches.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/support/CaseName.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

// Reads the screen list through Qt while the camera housings come from a simulated system, so a
// test can change the housings and leave the screens alone.
class DisplayTopologyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt lists no screens until the application exists, so this comes before the count. The
        // fatal check then keeps a test body, which indexes two snapshots, from running on another
        // set of screens.
        testing_support::qtApplication();
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the test runs on the two-screen offscreen platform";
    }

    // Replaces the whole list of housings, so entries of an earlier call do not add up.
    void putNotches(std::vector<SimulatedDisplayNotch> entries) {
        system.update([&](SimulatedSystemState& state) { state.displays.notches = std::move(entries); });
    }

    SimulatedSystem system;
    // Built from system and therefore declared after it, as members are initialised in the order
    // of their declaration.
    SimulatedDisplayNotches notches{system, std::make_shared<ManualExecutor>()};
};

TEST_F(DisplayTopologyTest, GivesOneSnapshotPerScreenPrimaryFirst) {
    const std::vector<DisplaySnapshot> snapshots = DisplayTopology::snapshots(notches);

    ASSERT_EQ(snapshots.size(), 2u);
    const DisplaySnapshot& monitor = snapshots[0];
    EXPECT_TRUE(monitor.isPrimary);
    EXPECT_FALSE(monitor.isBuiltIn);
    EXPECT_EQ(monitor.frame, (Rect{0, 0, 2560, 1440})) << "the primary screen's bottom-left corner is the origin";
    EXPECT_EQ(monitor.visibleFrame, monitor.frame);
    EXPECT_EQ(monitor.backingScaleFactor, 1);
    EXPECT_EQ(monitor.displayUUID, "output:DP-1");
    EXPECT_EQ(monitor.safeAreaTopInset, 0) << "no housing unless the simulated system has one";
    EXPECT_EQ(monitor.auxiliaryTopLeft, std::nullopt);

    const DisplaySnapshot& laptop = snapshots[1];
    EXPECT_FALSE(laptop.isPrimary);
    EXPECT_TRUE(laptop.isBuiltIn);
    // Coordinates grow upwards from the monitor's bottom-left corner. The laptop's right edge is
    // at x = 0, so its width of 1512 puts the left one at -1512; its top is at 1440, so the bottom
    // is at 1440 - 982 = 458.
    EXPECT_EQ(laptop.frame, (Rect{-1512, 458, 1512, 982})) << "top edges aligned: the shorter one ends higher";
    EXPECT_EQ(laptop.backingScaleFactor, 2);
    EXPECT_EQ(laptop.identityKey(), "output:eDP-1");
}

TEST_F(DisplayTopologyTest, PutsTheSimulatedHousingsOnTheScreensTheyName) {
    // One entry names its screen by index, 0 being the primary, and the other by connector name.
    putNotches({{.screen = std::size_t{0}, .notch = {.width = 185, .height = 32}},
                {.screen = std::string("eDP-1"), .notch = {.width = 240, .height = 40}}});

    const std::vector<DisplaySnapshot> snapshots = DisplayTopology::snapshots(notches);

    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].safeAreaTopInset, 32);
    // Centred on the top edge: x = (2560 - 185) / 2 = 1187.5 and y = 1440 - 32 = 1408.
    EXPECT_EQ(NotchGeometry::obstruction(snapshots[0]), TopObstruction::camera({1187.5, 1408, 185, 32}))
        << "the island's geometry sees a camera housing in the middle of the top edge";
    EXPECT_EQ(snapshots[1].safeAreaTopInset, 40);
    // Centred within the laptop's own frame: x = -1512 + (1512 - 240) / 2 = -876 and y = 458 + 982
    // - 40 = 1400.
    EXPECT_EQ(NotchGeometry::obstruction(snapshots[1]), TopObstruction::camera({-876, 1400, 240, 40}));
}

struct IdentityCase {
    const char* name;
    const char* screenName;
    const char* manufacturer;
    const char* model;
    const char* serialNumber;
    std::optional<std::string> displayUUID;
    bool isBuiltIn;
};

class DisplayIdentity : public ::testing::TestWithParam<IdentityCase> {};

// With a serial number the identity follows the monitor, so DP-2 and HDMI-1 give the same one;
// without it the connector's name serves, in the case it was given. The built-in check ignores
// case, and DP-1 fails it although eDP-1 ends in the same letters.
const IdentityCase identityCases[] = {
    {"MonitorWithSerialNumber", "DP-2", "Example", "EX27", "7XYZ123", "edid:Example:EX27:7XYZ123", false},
    {"SameMonitorOnAnotherPort", "HDMI-1", "Example", "EX27", "7XYZ123", "edid:Example:EX27:7XYZ123", false},
    {"LaptopPanelWithoutSerial", "eDP-1", "", "", "", "output:eDP-1", true},
    {"OlderLaptopPanel", "LVDS1", "", "", "", "output:LVDS1", true},
    {"PhoneStylePanel", "DSI-1", "", "", "", "output:DSI-1", true},
    {"LowerCaseConnector", "edp-1", "", "", "", "output:edp-1", true},
    {"DisplayPortIsNotBuiltIn", "DP-1", "", "", "", "output:DP-1", false},
    {"NoNameNoSerial", "", "", "", "", std::nullopt, false},
};

TEST_P(DisplayIdentity, ComesFromTheMonitorOrItsConnector) {
    const IdentityCase& row = GetParam();
    EXPECT_EQ(DisplayTopology::displayUUID(row.screenName, row.manufacturer, row.model, row.serialNumber),
              row.displayUUID);
    EXPECT_EQ(DisplayTopology::isBuiltIn(row.screenName), row.isBuiltIn);
}

INSTANTIATE_TEST_SUITE_P(Screens, DisplayIdentity, ::testing::ValuesIn(identityCases), testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
