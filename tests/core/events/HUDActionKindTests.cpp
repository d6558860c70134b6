/*
 * Checks that actions compare by both case and payload, that equal actions hash alike, and that a
 * payload can be read only through an accessor that fits its case. The equality rows are
 * parameters of a single test, so each runs as a test of its own. Descriptors are tested last,
 * because their equality and their use as set keys build on those of the action they hold.
 */
#include "core/events/HUDActionKind.h"

#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

#include "core/events/HUDActionDescriptor.h"
#include "tests/support/CaseName.h"
#include "tests/support/NonFiniteValues.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

using testing_support::nan;

struct ActionPair {
    const char* name;
    HUDActionKind lhs;
    HUDActionKind rhs;
    bool equal;
};

class HUDActionKindEquality : public testing::TestWithParam<ActionPair> {};

// The hash is checked only for equal pairs, since unequal values may collide. This matters where
// equal values differ in their bits, as 0.0 and -0.0 do, or the two spellings of the accented
// link: hashing the raw bytes would break unordered containers.
TEST_P(HUDActionKindEquality, ComparesCaseAndPayload) {
    const auto& pair = GetParam();
    EXPECT_EQ(pair.lhs == pair.rhs, pair.equal);
    if (pair.equal) {
        EXPECT_EQ(std::hash<HUDActionKind>{}(pair.lhs), std::hash<HUDActionKind>{}(pair.rhs));
    }
}

// Adding one attosecond to 60 seconds is lost when the sum is rounded to a double, so that row
// fails if durations are compared as floating-point seconds.
INSTANTIATE_TEST_SUITE_P(
    Pairs, HUDActionKindEquality,
    testing::Values(
        ActionPair{"sameCaseWithoutPayload", HUDActionKind::dismiss(), HUDActionKind::dismiss(), true},
        ActionPair{"differentCases", HUDActionKind::timerPause(), HUDActionKind::timerResume(), false},
        ActionPair{"samePayloadOtherCase", HUDActionKind::timerStart(Duration::seconds(60)),
                   HUDActionKind::timerExtend(Duration::seconds(60)), false},
        ActionPair{"seekAndVolumeWithSameNumber", HUDActionKind::mediaSeek(0.5), HUDActionKind::volumeSet(0.5), false},
        ActionPair{"durationsByFullValue", HUDActionKind::timerExtend(Duration::seconds(60)),
                   HUDActionKind::timerExtend(Duration::seconds(60) + Duration::fromAttoseconds(1)), false},
        ActionPair{"positiveAndNegativeZero", HUDActionKind::mediaSeek(0.0), HUDActionKind::mediaSeek(-0.0), true},
        ActionPair{"nanNotEqualToItself", HUDActionKind::volumeSet(nan), HUDActionKind::volumeSet(nan), false},
        ActionPair{"linkInOtherNormalisation", HUDActionKind::joinMeeting("https://x.test/caf\u00E9"),
                   HUDActionKind::joinMeeting("https://x.test/cafe\u0301"), true},
        ActionPair{"taskIdsDiffer", HUDActionKind::completeTask("A"), HUDActionKind::completeTask("a"), false},
        ActionPair{"sameTextOtherCase", HUDActionKind::completeTask("x"), HUDActionKind::joinMeeting("x"), false}),
    testing_support::CaseName());

TEST(HUDActionKindPayload, IsReadOnlyThroughItsOwnCase) {
    EXPECT_EQ(HUDActionKind::timerStart(Duration::seconds(5)).duration(), Duration::seconds(5));
    EXPECT_EQ(HUDActionKind::timerExtend(Duration::seconds(7)).duration(), Duration::seconds(7));
    EXPECT_EQ(HUDActionKind::mediaSeek(12.5).seconds(), 12.5);
    EXPECT_EQ(HUDActionKind::volumeSet(0.25).level(), 0.25);
    EXPECT_EQ(HUDActionKind::joinMeeting("https://x.test").urlString(), "https://x.test");
    EXPECT_EQ(HUDActionKind::completeTask("T1").taskID(), "T1");

    // Seek and volume both carry a number, and meeting and task both carry text. An accessor must
    // therefore look at the case and not just at the payload's type, and it answers with an empty
    // optional when the case is wrong.
    EXPECT_EQ(HUDActionKind::dismiss().duration(), std::nullopt);
    EXPECT_EQ(HUDActionKind::volumeSet(0.25).seconds(), std::nullopt);
    EXPECT_EQ(HUDActionKind::mediaSeek(1).level(), std::nullopt);
    EXPECT_EQ(HUDActionKind::completeTask("T1").urlString(), std::nullopt);
    EXPECT_EQ(HUDActionKind::joinMeeting("u").taskID(), std::nullopt);
}

TEST(HUDActionDescriptor, ComparesAllThreeFieldsAndKeysSets) {
    // Each unequal descriptor below differs from this one in a single field, so a field left out
    // of the comparison makes one line fail.
    const HUDActionDescriptor join{"calendar.join", HUDActionKind::joinMeeting("https://x.test"), true};
    EXPECT_EQ(join, (HUDActionDescriptor{"calendar.join", HUDActionKind::joinMeeting("https://x.test"), true}));
    EXPECT_NE(join, (HUDActionDescriptor{"calendar.join", HUDActionKind::joinMeeting("https://x.test"), false}));
    EXPECT_NE(join, (HUDActionDescriptor{"calendar.open", HUDActionKind::joinMeeting("https://x.test"), true}));
    EXPECT_NE(join, (HUDActionDescriptor{"calendar.join", HUDActionKind::openCalendar(), true}));

    // Inserting the same value twice leaves one element only if hash and equality agree.
    const std::unordered_set<HUDActionDescriptor> set{join, join};
    EXPECT_EQ(set.size(), 1U);
}

}  // namespace
}  // namespace nimbrel
