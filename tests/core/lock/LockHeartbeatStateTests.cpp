/*
 * Checks the line of key=value pairs that a LockHeartbeatState writes about itself. The whole line
 * is compared, so a changed key, order or space fails. Fields left out of an initializer keep
 * their defaults, so the shorter rows pin those defaults as well.
 */
#include "core/lock/LockHeartbeatState.h"

#include <gtest/gtest.h>

#include <limits>

namespace nimbrel {
namespace {

TEST(LockHeartbeatStateTests, TheLineNamesEveryFieldInOrder) {
    const LockHeartbeatState shown{.latch = true,
                                   .system = true,
                                   .veto = false,
                                   .content = LockWidgetLayout::ContentKind::media,
                                   .panelVisible = true,
                                   .input = true,
                                   .materialPreference = LockScreenGlassStyle::clear,
                                   .frost = 0,
                                   .hasPanel = true,
                                   .reduceTransparency = false,
                                   .size = LockScreenWidgetSize::compact};
    // The effective material is not a field of the state but derived: with a panel and without
    // reduced transparency it reads legacy, although the preference is clear.
    EXPECT_EQ(shown.line(),
              "latch=true system=true veto=false content=media panelVisible=true input=true placement=unavailable "
              "materialPreference=clear frost=0 effectiveMaterial=legacy nativeMaterial=false "
              "opaqueAccessibility=false size=compact");

    // Without a panel the effective material is unconfigured; with one, reduced transparency makes
    // it opaque whatever the preference. Frost is written as a rounded percentage: 0.86 gives 86,
    // and 0.125 gives 12.5 and then 13, where cutting off would give 12. NaN is written as 0, and
    // a missing system report as unknown.
    const struct {
        LockHeartbeatState state;
        const char* expected;
    } cases[] = {
        {{.system = std::nullopt, .frost = 0.86, .hasPanel = false},
         "latch=false system=unknown veto=false content=empty panelVisible=false input=false placement=unavailable "
         "materialPreference=clear frost=86 effectiveMaterial=unconfigured nativeMaterial=false "
         "opaqueAccessibility=false size=compact"},
        {{.latch = true,
          .system = false,
          .veto = true,
          .content = LockWidgetLayout::ContentKind::calendar,
          .materialPreference = LockScreenGlassStyle::frosted,
          .frost = 0.125,
          .hasPanel = true,
          .reduceTransparency = true,
          .size = LockScreenWidgetSize::comfortable},
         "latch=true system=false veto=true content=calendar panelVisible=false input=false placement=unavailable "
         "materialPreference=frosted frost=13 effectiveMaterial=opaque nativeMaterial=false "
         "opaqueAccessibility=true size=comfortable"},
        {{.content = LockWidgetLayout::ContentKind::timer, .frost = std::numeric_limits<double>::quiet_NaN()},
         "latch=false system=unknown veto=false content=timer panelVisible=false input=false placement=unavailable "
         "materialPreference=clear frost=0 effectiveMaterial=unconfigured nativeMaterial=false "
         "opaqueAccessibility=false size=compact"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.state.line(), c.expected);
    }
}

}  // namespace
}  // namespace nimbrel
