#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "app/shell/EffectivePeekDuration.h"
#include "tests/core/events/SampleEvent.h"

namespace nimbrel {
namespace {

struct PeekCase {
    const char* name;
    HUDKind kind;
    std::optional<Duration> own;
    std::map<HUDKind, Duration> overrides;
    bool extendedTimeouts;
    Duration expected;
};

class EffectivePeekDurationTest : public ::testing::TestWithParam<PeekCase> {};

TEST_P(EffectivePeekDurationTest, PerKindSettingThenTheEventsOwnThenTheBaseDoubledWhenExtended) {
    const PeekCase& c = GetParam();
    testing_support::SampleEvent sample;
    sample.kind = c.kind;
    sample.peekDuration = c.own;

    EXPECT_EQ(effectivePeekDuration(sample.make(), c.overrides, Duration::milliseconds(2500), c.extendedTimeouts),
              c.expected);
}

const std::map<HUDKind, Duration> volumeAtThree{{HUDKind::volume, Duration::seconds(3)}};

INSTANTIATE_TEST_SUITE_P(
    Cases, EffectivePeekDurationTest,
    ::testing::Values(
        PeekCase{"ownTime", HUDKind::timer, Duration::seconds(4), {}, false, Duration::seconds(4)},
        PeekCase{"ownTimeExtended", HUDKind::timer, Duration::seconds(4), {}, true, Duration::seconds(8)},
        PeekCase{"baseTime", HUDKind::timer, std::nullopt, {}, false, Duration::milliseconds(2500)},
        PeekCase{"baseTimeExtended", HUDKind::timer, std::nullopt, {}, true, Duration::seconds(5)},
        PeekCase{"kindSettingBeatsOwn", HUDKind::volume, Duration::seconds(1), volumeAtThree, false,
                 Duration::seconds(3)},
        PeekCase{"kindSettingExtended", HUDKind::volume, Duration::seconds(1), volumeAtThree, true,
                 Duration::seconds(6)},
        PeekCase{"kindSettingWithoutOwn", HUDKind::volume, std::nullopt, volumeAtThree, false, Duration::seconds(3)},
        PeekCase{"otherKindsSettingIgnored", HUDKind::timer, Duration::seconds(4), volumeAtThree, false,
                 Duration::seconds(4)},
        PeekCase{"zeroOwnTimeKept", HUDKind::timer, Duration::zero(), {}, true, Duration::zero()}),
    [](const ::testing::TestParamInfo<PeekCase>& row) { return std::string(row.param.name); });

TEST(EffectivePeekDurationTest, ATimeTooLongToDoubleIsLeftAsItIs) {
    const Duration longest = Duration::fromAttoseconds(static_cast<Int128>(~UInt128(0) >> 1));
    testing_support::SampleEvent sample;
    sample.kind = HUDKind::timer;
    sample.peekDuration = longest;

    EXPECT_EQ(effectivePeekDuration(sample.make(), {}, Duration::seconds(1), true), longest);
}

}  // namespace
}  // namespace nimbrel
