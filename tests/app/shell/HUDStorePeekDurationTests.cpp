/*
 * Checks which of three times sets how long a peek lasts: a setting for the event's kind, else the
 * event's own time, else the base passed in, with the chosen one doubled when extended timeouts
 * are on. Each table row becomes one call of the function with an event made by EventBuilder. A
 * separate test covers a time that has no double.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "app/shell/EffectivePeekDuration.h"
#include "tests/support/CaseName.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

struct PeekCase {
    const char* name;
    HUDKind kind;
    // No value means the event brings no time of its own, so the kind's setting or the base
    // applies.
    std::optional<Duration> own;
    std::map<HUDKind, Duration> overrides;
    bool extendedTimeouts;
    Duration expected;
};

class EffectivePeekDurationTest : public ::testing::TestWithParam<PeekCase> {};

TEST_P(EffectivePeekDurationTest, PerKindSettingThenTheEventsOwnThenTheBaseDoubledWhenExtended) {
    const PeekCase& c = GetParam();
    const HUDEvent event = testing_support::EventBuilder{.kind = c.kind, .peekDuration = c.own}.build();

    // A base of 2.5 s keeps the sources apart in the table: 2.5 or 5 s can come only from the
    // base, 3 or 6 s from the setting, 4 or 8 s from the event.
    EXPECT_EQ(effectivePeekDuration(event, c.overrides, Duration::milliseconds(2500), c.extendedTimeouts), c.expected);
}

const std::map<HUDKind, Duration> volumeAtThree{{HUDKind::volume, Duration::seconds(3)}};

INSTANTIATE_TEST_SUITE_P(
    Cases, EffectivePeekDurationTest,
    ::testing::Values(PeekCase{"ownTime", HUDKind::timer, Duration::seconds(4), {}, false, Duration::seconds(4)},
                      PeekCase{"ownTimeExtended", HUDKind::timer, Duration::seconds(4), {}, true, Duration::seconds(8)},
                      PeekCase{"baseTime", HUDKind::timer, std::nullopt, {}, false, Duration::milliseconds(2500)},
                      PeekCase{"baseTimeExtended", HUDKind::timer, std::nullopt, {}, true, Duration::seconds(5)},
                      PeekCase{"kindSettingBeatsOwn", HUDKind::volume, Duration::seconds(1), volumeAtThree, false,
                               Duration::seconds(3)},
                      PeekCase{"kindSettingExtended", HUDKind::volume, Duration::seconds(1), volumeAtThree, true,
                               Duration::seconds(6)},
                      PeekCase{"kindSettingWithoutOwn", HUDKind::volume, std::nullopt, volumeAtThree, false,
                               Duration::seconds(3)},
                      PeekCase{"otherKindsSettingIgnored", HUDKind::timer, Duration::seconds(4), volumeAtThree, false,
                               Duration::seconds(4)},
                      PeekCase{"zeroOwnTimeKept", HUDKind::timer, Duration::zero(), {}, true, Duration::zero()}),
    testing_support::CaseName());

TEST(EffectivePeekDurationTest, ATimeTooLongToDoubleIsLeftAsItIs) {
    // Setting all 128 bits and shifting right once gives 2^127 - 1, the largest Int128; twice that
    // would overflow.
    const Duration longest = Duration::fromAttoseconds(static_cast<Int128>(~UInt128(0) >> 1));
    const HUDEvent event = testing_support::EventBuilder{.kind = HUDKind::timer, .peekDuration = longest}.build();

    EXPECT_EQ(effectivePeekDuration(event, {}, Duration::seconds(1), true), longest);
}

}  // namespace
}  // namespace nimbrel
