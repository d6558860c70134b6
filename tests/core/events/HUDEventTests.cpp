/*
 * Checks that an event is a plain value: a copy with another ID keeps the remaining fields, and
 * equality notices a change in any one of them. Both tests of equality start from an EventBuilder,
 * copy it, change the copy and compare the two built events, so a mismatch can come from nothing
 * but the change. A compile-time check covers construction from defaults.
 */
#include "core/events/HUDEvent.h"

#include <functional>

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;
using testing_support::PrintTo;

// Only actions, peek duration and staleness may be left out of a construction: no event is built
// from defaults.
template <typename Aggregate>
concept BuildsFromDefaults = requires {
    Aggregate{};
};
static_assert(!BuildsFromDefaults<HUDEvent::Fields>);

// Optional fields are filled in on purpose: had they stayed empty, a copy that lost them would
// still compare equal to the original. Putting the old ID back must restore equality, which shows
// that nothing else was altered.
TEST(HUDEventReplacingID, ReplacesOnlyTheID) {
    EventBuilder fields;
    fields.peekDuration = Duration::seconds(3);
    fields.staleAfter = Duration::seconds(30);
    fields.actions = {HUDActionDescriptor{"volume.mute", HUDActionKind::volumeToggleMute(), true}};
    const HUDEvent original = fields.build();
    const Uuid otherID = Uuid::random();

    const HUDEvent replaced = original.replacingID(otherID);

    EXPECT_EQ(replaced.id(), otherID);
    EXPECT_NE(replaced, original);
    EXPECT_EQ(replaced.replacingID(original.id()), original);
    EXPECT_EQ(original.replacingID(original.id()), original);
}

struct EventVariant {
    const char* name;
    // Edits the copied builder in place, before the event is built from it.
    std::function<void(EventBuilder&)> change;
    bool staysEqual;
};

// The instantiation prefix puts the parameterized cases in the suite Variants/HUDEventEquality, so
// the plain test of the same suite name below does not clash with them.
class HUDEventEquality : public testing::TestWithParam<EventVariant> {};

TEST_P(HUDEventEquality, ComparesEveryField) {
    EventBuilder base;
    // Two unlike actions are needed: swapping equal ones would leave the list as it was, and the
    // reordering case would fail.
    base.actions = {HUDActionDescriptor{"a", HUDActionKind::dismiss(), false},
                    HUDActionDescriptor{"b", HUDActionKind::openSettings(), true}};
    EventBuilder variant = base;
    GetParam().change(variant);
    EXPECT_EQ(base.build() == variant.build(), GetParam().staysEqual);
}

// The smallest steps matter here: createdAt moves by one attosecond, so comparison may not round,
// and a peek duration of zero must still differ from the base's value.
INSTANTIATE_TEST_SUITE_P(
    Variants, HUDEventEquality,
    testing::Values(
        EventVariant{"id", [](EventBuilder& e) { e.id = Uuid(Uuid::Bytes{2}); }, false},
        EventVariant{"sourceID", [](EventBuilder& e) { e.sourceID = SourceID::power(); }, false},
        EventVariant{"kind", [](EventBuilder& e) { e.kind = HUDKind::power; }, false},
        EventVariant{"semanticKey", [](EventBuilder& e) { e.semanticKey = "volume.other"; }, false},
        EventVariant{"priority", [](EventBuilder& e) { e.priority = HUDPriority::high; }, false},
        EventVariant{"content", [](EventBuilder& e) { e.content = VolumeContent{.level = 0.6}; }, false},
        EventVariant{"actionsReordered", [](EventBuilder& e) { std::swap(e.actions[0], e.actions[1]); }, false},
        EventVariant{"actionDropped", [](EventBuilder& e) { e.actions.pop_back(); }, false},
        EventVariant{"createdAt", [](EventBuilder& e) { e.createdAt += Duration::fromAttoseconds(1); }, false},
        EventVariant{"peekDurationPresent", [](EventBuilder& e) { e.peekDuration = Duration::zero(); }, false},
        EventVariant{"staleAfterPresent", [](EventBuilder& e) { e.staleAfter = Duration::seconds(1); }, false},
        EventVariant{"sensitivity", [](EventBuilder& e) { e.sensitivity = DataSensitivity::personalMetadata; }, false},
        EventVariant{"sourceIDSpelledAnew", [](EventBuilder& e) { e.sourceID = SourceID("volume"); }, true}),
    testing_support::CaseName());

// The two spellings of é differ in bytes, C3 A9 against 65 CC 81 in UTF-8, yet are canonically
// equivalent, so a bytewise string comparison would fail here.
TEST(HUDEventEquality, TextsCompareCanonically) {
    EventBuilder composed;
    composed.semanticKey = "caf\u00E9";
    composed.sourceID = SourceID("caf\u00E9");
    EventBuilder decomposed = composed;
    decomposed.semanticKey = "cafe\u0301";
    decomposed.sourceID = SourceID("cafe\u0301");
    EXPECT_EQ(composed.build(), decomposed.build());
}

}  // namespace
}  // namespace nimbrel
