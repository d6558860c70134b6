/*
 * Checks equality of SourceCapabilities by changing one field at a time, so a comparison that
 * skipped a field would fail on the line that varies it.
 */
#include "core/events/SourceCapabilities.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(SourceCapabilities, ComparesAllThreeFields) {
    const SourceCapabilities denied{SourceID::calendar(), CapabilityState::needsPermission, "access denied"};
    EXPECT_EQ(denied, (SourceCapabilities{SourceID("calendar"), CapabilityState::needsPermission, "access denied"}));
    EXPECT_NE(denied, (SourceCapabilities{SourceID::tasks(), CapabilityState::needsPermission, "access denied"}));
    EXPECT_NE(denied, (SourceCapabilities{SourceID::calendar(), CapabilityState::failed, "access denied"}));
    // The detail text is compared with regard to case.
    EXPECT_NE(denied, (SourceCapabilities{SourceID::calendar(), CapabilityState::needsPermission, "Access denied"}));

    const SourceCapabilities noDetail{SourceID::calendar(), CapabilityState::disabled, std::nullopt};
    // An absent detail differs from an empty one, so nullopt must not be treated as an empty text.
    EXPECT_NE(noDetail, (SourceCapabilities{SourceID::calendar(), CapabilityState::disabled, ""}));
    EXPECT_EQ(noDetail, (SourceCapabilities{SourceID::calendar(), CapabilityState::disabled, std::nullopt}));
}

}  // namespace
}  // namespace nimbrel
