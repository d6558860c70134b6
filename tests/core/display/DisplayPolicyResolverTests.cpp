/*
 * Tests how a display policy, a list of display snapshots and an optional pointer position become
 * a selection: the chosen displays plus a flag that marks certain fallbacks. The fixture lays out
 * three displays side by side, so shared edges and gaps can be probed with single points. The
 * snapshot tests at the end cover values derived from one display: its identity key, menu bar
 * height and unobstructed top.
 */
#include "core/display/DisplayPolicyResolver.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// Makes the visible frame equal to the full frame, so these displays have no menu bar unless a
// test sets one.
DisplaySnapshot display(Rect frame, bool isBuiltIn = false, bool isPrimary = false,
                        std::optional<std::string> uuid = std::nullopt) {
    DisplaySnapshot snapshot;
    snapshot.frame = snapshot.visibleFrame = frame;
    snapshot.isBuiltIn = isBuiltIn;
    snapshot.isPrimary = isPrimary;
    snapshot.displayUUID = std::move(uuid);
    return snapshot;
}

// Left to right: an external display, the built-in primary display, and another external display
// with a UUID.
class DisplayPolicyResolverTests : public ::testing::Test {
protected:
    const DisplaySnapshot left = display({-1920, 0, 1920, 1080});
    const DisplaySnapshot builtIn = display({0, 0, 1512, 982}, true, true, "BUILTIN");
    const DisplaySnapshot right = display({1512, 0, 2560, 1440}, false, false, "RIGHT");
    // Copies the three members above, so it has to stay declared after them.
    const std::vector<DisplaySnapshot> screens{left, builtIn, right};
};

TEST_F(DisplayPolicyResolverTests, ChoosesTheDisplayThePolicyAsksFor) {
    // Frames include their minimum edges but not their maximum ones. At x = 1512 the built-in
    // display (0 to 1512) has ended and the right one (1512 to 4072) has begun, so right is
    // chosen; y = 982 is already above the built-in display. A pointer that misses all displays
    // sets the fallback flag, while an unknown pointer selects the same display without it.
    const struct {
        const char* name;
        DisplayPolicy policy;
        std::optional<Point> pointer;
        DisplaySelection expected;
    } cases[] = {
        {"built-in", DisplayPolicy::builtIn(), std::nullopt, {{builtIn}, false}},
        {"primary", DisplayPolicy::primary(), std::nullopt, {{builtIn}, false}},
        {"pointer inside", DisplayPolicy::underPointer(), Point{2000, 500}, {{right}, false}},
        {"pointer on a shared edge", DisplayPolicy::underPointer(), Point{1512, 500}, {{right}, false}},
        {"pointer on the other shared edge", DisplayPolicy::underPointer(), Point{0, 500}, {{builtIn}, false}},
        {"pointer on a top edge", DisplayPolicy::underPointer(), Point{100, 982}, {{builtIn}, true}},
        {"pointer outside", DisplayPolicy::underPointer(), Point{100, -5}, {{builtIn}, true}},
        {"pointer unknown", DisplayPolicy::underPointer(), std::nullopt, {{builtIn}, false}},
        {"all", DisplayPolicy::allDisplays(), std::nullopt, {{left, builtIn, right}, false}},
        {"fixed", DisplayPolicy::fixed("RIGHT"), std::nullopt, {{right}, false}},
        {"fixed, disconnected", DisplayPolicy::fixed("GONE"), std::nullopt, {{builtIn}, true}},
        {"fixed, empty text", DisplayPolicy::fixed(""), std::nullopt, {{builtIn}, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayPolicyResolver::resolve(c.policy, screens, c.pointer), c.expected) << c.name;
    }
}

// Both policies settle for the first display, but only the built-in policy flags it as a fallback.
TEST_F(DisplayPolicyResolverTests, FallsBackToTheFirstDisplayWhenNoneIsPrimary) {
    const std::vector<DisplaySnapshot> externals{left, right};
    EXPECT_EQ(DisplayPolicyResolver::resolve(DisplayPolicy::builtIn(), externals, std::nullopt),
              (DisplaySelection{{left}, true}));
    EXPECT_EQ(DisplayPolicyResolver::resolve(DisplayPolicy::primary(), externals, std::nullopt),
              (DisplaySelection{{left}, false}));
}

TEST_F(DisplayPolicyResolverTests, NoDisplaysSelectNothing) {
    // With no displays, neither the UUID nor the pointer matters: the result equals a default
    // selection.
    EXPECT_EQ(DisplayPolicyResolver::resolve(DisplayPolicy::fixed("RIGHT"), {}, Point{0, 0}), DisplaySelection{});
}

TEST_F(DisplayPolicyResolverTests, MirroredDisplaysCountOnce) {
    // Shares left's frame and differs in its UUID, which is what makes it count as a mirror.
    DisplaySnapshot mirror = display(left.frame, false, false, "MIRROR");
    const std::vector<DisplaySnapshot> withMirror{left, mirror, builtIn};
    // The first display with a given frame stays and later ones are dropped, so list order decides
    // which UUID survives.
    EXPECT_EQ(DisplayPolicyResolver::dedupeMirrored(withMirror), (std::vector<DisplaySnapshot>{left, builtIn}));
    EXPECT_EQ(DisplayPolicyResolver::resolve(DisplayPolicy::allDisplays(), withMirror, std::nullopt),
              (DisplaySelection{{left, builtIn}, false}));
    // The mirror's UUID is gone with it.
    EXPECT_EQ(DisplayPolicyResolver::resolve(DisplayPolicy::fixed("MIRROR"), withMirror, std::nullopt),
              (DisplaySelection{{builtIn}, true}));
}

// Without a UUID, the key drops the fractions toward zero instead of rounding down: -20.5 becomes
// -20 and -1.5 becomes -1. A value of -0.5 is written as 0, without a minus sign.
TEST(DisplaySnapshotTests, IdentityKeyIsTheUUIDOrTheTruncatedFrame) {
    const struct {
        Rect frame;
        std::optional<std::string> uuid;
        const char* key;
    } cases[] = {
        {{0, 0, 1512, 982}, std::nullopt, "frame:0,0,1512,982"},
        {{-20.5, 1080.9, 1920.7, 1080.2}, std::nullopt, "frame:-20,1080,1920,1080"},
        {{-0.5, -1.5, 800, 600}, std::nullopt, "frame:0,-1,800,600"},
        {{0, 0, 1512, 982}, "37D8832A", "37D8832A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(display(c.frame, false, false, c.uuid).identityKey(), c.key);
    }
}

// The height is the gap between the tops of the two frames, held at zero or more. 1080 - 1055
// gives 25; in the last case the visible top is 80 + 1010 = 1090, and the gap of -10 becomes 0.
TEST(DisplaySnapshotTests, MenuBarHeightIsNeverNegative) {
    const struct {
        Rect visibleFrame;
        double menuBarHeight;
    } cases[] = {
        {{0, 0, 1920, 1055}, 25},
        {{0, 0, 1920, 1080}, 0},
        {{0, 80, 1920, 1010}, 0},  // a visible frame reaching past the top
    };
    for (const auto& c : cases) {
        DisplaySnapshot snapshot;
        snapshot.frame = {0, 0, 1920, 1080};
        snapshot.visibleFrame = c.visibleFrame;
        EXPECT_EQ(snapshot.menuBarHeight(), c.menuBarHeight);
        // The unobstructed top uses the limited height, so it stays at 1080 even when the visible
        // frame reaches higher.
        EXPECT_EQ(snapshot.unobstructedTopY(), 1080 - c.menuBarHeight);
    }
}

}  // namespace
}  // namespace nimbrel
