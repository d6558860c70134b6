// The scenario keys of the system's accessibility display options and accent colour.
#include <gtest/gtest.h>

#include <vector>

#include "platform/simulated/SimulatedStateKeys.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {
namespace {

TEST(SimulatedAppearanceKeys, SetTheOptionsAndTheAccentAsOneAppearanceChange) {
    SimulatedSystem system;
    const auto changed = system.update([](SimulatedSystemState& state) {
        SimulatedStateKeys::apply(nlohmann::json::parse(R"({"increaseContrast": true, "reduceTransparency": false,
            "reduceMotion": true, "differentiateWithoutColor": true, "accentColor": "#fF8000"})"),
                                  state);
    });

    // Five keys touch one section, so the list holds appearance once, not five times.
    EXPECT_EQ(changed, std::vector{SimulatedSection::appearance});
    const SimulatedAppearanceState appearance = system.state().appearance;
    EXPECT_TRUE(appearance.increaseContrast);
    EXPECT_FALSE(appearance.reduceTransparency);
    EXPECT_TRUE(appearance.reduceMotion);
    EXPECT_TRUE(appearance.differentiateWithoutColor);
    // The hex digits may be of either case: fF is 255, 80 is 128 and 00 is 0.
    EXPECT_EQ(appearance.accentColor, (SimulatedColor{.red = 255, .green = 128, .blue = 0}));

    // Both options are set to the opposite of their earlier values, false to true and true to
    // false, so an ignored key would show.
    system.update([](SimulatedSystemState& state) {
        SimulatedStateKeys::apply(nlohmann::json::parse(R"({"reduceTransparency": true, "reduceMotion": false})"),
                                  state);
    });
    // Read from the system again, because the local copy above still holds the values of the first
    // update.
    EXPECT_TRUE(system.state().appearance.reduceTransparency);
    EXPECT_FALSE(system.state().appearance.reduceMotion);
    EXPECT_TRUE(system.state().appearance.increaseContrast) << "keys not named keep their value";
}

}  // namespace
}  // namespace nimbrel
