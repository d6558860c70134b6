#include "core/events/HUDEvent.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/core/events/SampleEvent.h"

namespace nimbrel {
namespace {

using testing_support::SampleEvent;

// Only actions, peek duration and staleness may be left out of a construction: no event is built
// from defaults.
template <typename Aggregate>
concept BuildsFromDefaults = requires { Aggregate{}; };
static_assert(!BuildsFromDefaults<HUDEvent::Fields>);

TEST(HUDEventReplacingID, ReplacesOnlyTheID) {
    SampleEvent fields;
    fields.peekDuration = Duration::seconds(3);
    fields.staleAfter = Duration::seconds(30);
    fields.actions = {HUDActionDescriptor{"volume.mute", HUDActionKind::volumeToggleMute(), true}};
    const HUDEvent original = fields.make();
    const Uuid otherID = Uuid::random();

    const HUDEvent replaced = original.replacingID(otherID);

    EXPECT_EQ(replaced.id(), otherID);
    EXPECT_NE(replaced, original);
    EXPECT_EQ(replaced.replacingID(original.id()), original);
    EXPECT_EQ(original.replacingID(original.id()), original);
}

struct EventVariant {
    const char* name;
    std::function<void(SampleEvent&)> change;
    bool staysEqual;
};

class HUDEventEquality : public testing::TestWithParam<EventVariant> {};

TEST_P(HUDEventEquality, ComparesEveryField) {
    SampleEvent base;
    base.actions = {HUDActionDescriptor{"a", HUDActionKind::dismiss(), false},
                    HUDActionDescriptor{"b", HUDActionKind::openSettings(), true}};
    SampleEvent variant = base;
    GetParam().change(variant);
    EXPECT_EQ(base.make() == variant.make(), GetParam().staysEqual);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, HUDEventEquality,
    testing::Values(
        EventVariant{"id", [](SampleEvent& e) { e.id = Uuid(Uuid::Bytes{2}); }, false},
        EventVariant{"sourceID", [](SampleEvent& e) { e.sourceID = SourceID::power(); }, false},
        EventVariant{"kind", [](SampleEvent& e) { e.kind = HUDKind::power; }, false},
        EventVariant{"semanticKey", [](SampleEvent& e) { e.semanticKey = "volume.other"; }, false},
        EventVariant{"priority", [](SampleEvent& e) { e.priority = HUDPriority::high; }, false},
        EventVariant{"content", [](SampleEvent& e) { e.content = VolumeContent{.level = 0.6}; }, false},
        EventVariant{"actionsReordered",
                     [](SampleEvent& e) { std::swap(e.actions[0], e.actions[1]); }, false},
        EventVariant{"actionDropped", [](SampleEvent& e) { e.actions.pop_back(); }, false},
        EventVariant{"createdAt", [](SampleEvent& e) { e.createdAt += Duration::fromAttoseconds(1); }, false},
        EventVariant{"peekDurationPresent", [](SampleEvent& e) { e.peekDuration = Duration::zero(); }, false},
        EventVariant{"staleAfterPresent", [](SampleEvent& e) { e.staleAfter = Duration::seconds(1); }, false},
        EventVariant{"sensitivity", [](SampleEvent& e) { e.sensitivity = DataSensitivity::personalMetadata; }, false},
        EventVariant{"sourceIDSpelledAnew", [](SampleEvent& e) { e.sourceID = SourceID("volume"); }, true}),
    [](const testing::TestParamInfo<EventVariant>& row) { return std::string(row.param.name); });

TEST(HUDEventEquality, TextsCompareCanonically) {
    SampleEvent composed;
    composed.semanticKey = "caf\u00E9";
    composed.sourceID = SourceID("caf\u00E9");
    SampleEvent decomposed = composed;
    decomposed.semanticKey = "cafe\u0301";
    decomposed.sourceID = SourceID("cafe\u0301");
    EXPECT_EQ(composed.make(), decomposed.make());
}

}  // namespace
}  // namespace nimbrel
