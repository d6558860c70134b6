/*
 * Checks that enumerations whose cases carry a raw text convert to that text and back, both
 * through their parse functions and through JSON. A traits specialization pairs each enumeration's
 * case table with its parse function, so the typed tests run one set of checks over the whole type
 * list. The plain tests then pin particular spellings and the JSON conversions, which the typed
 * tests do not touch.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/events/CapabilityState.h"
#include "core/events/ConnectivityContent.h"
#include "core/events/FocusContent.h"
#include "core/events/HUDKind.h"
#include "core/events/MediaContent.h"

namespace nimbrel {
namespace {

// The enumerations whose cases carry a raw text, with their parse functions.
template <typename Enum>
struct RawValueEnum;

// A type added to RawValueEnums needs a specialization like this one, because the primary template
// is declared without a body and using it would not compile. The cases member is a reference to
// the existing table, not a copy.
template <>
struct RawValueEnum<HUDKind> {
    static constexpr auto& cases = allHUDKinds;
    static auto parse(std::string_view text) { return hudKindFromRawValue(text); }
};
template <>
struct RawValueEnum<ConnectivityContent::InterfaceClass> {
    static constexpr auto& cases = allInterfaceClasses;
    static auto parse(std::string_view text) { return interfaceClassFromRawValue(text); }
};
template <>
struct RawValueEnum<MediaContent::Provider> {
    static constexpr auto& cases = allMediaProviders;
    static auto parse(std::string_view text) { return mediaProviderFromRawValue(text); }
};
template <>
struct RawValueEnum<FocusContent::Kind> {
    static constexpr auto& cases = allFocusKinds;
    static auto parse(std::string_view text) { return focusKindFromRawValue(text); }
};
template <>
struct RawValueEnum<CapabilityState> {
    static constexpr auto& cases = allCapabilityStates;
    static auto parse(std::string_view text) { return capabilityStateFromRawValue(text); }
};

template <typename Enum>
class RawValueEnumTest : public testing::Test {};

using RawValueEnums = testing::Types<HUDKind, ConnectivityContent::InterfaceClass, MediaContent::Provider,
                                     FocusContent::Kind, CapabilityState>;
TYPED_TEST_SUITE(RawValueEnumTest, RawValueEnums);

TYPED_TEST(RawValueEnumTest, EveryCaseReadsBackFromItsDistinctRawText) {
    // The set stores views, so it relies on rawValue returning text that outlives the call.
    std::set<std::string_view> texts;
    for (const TypeParam value : RawValueEnum<TypeParam>::cases) {
        EXPECT_EQ(RawValueEnum<TypeParam>::parse(rawValue(value)), value) << rawValue(value);
        texts.insert(rawValue(value));
    }
    // Two cases sharing a text would collapse into one entry and leave the set smaller than the
    // table.
    EXPECT_EQ(texts.size(), RawValueEnum<TypeParam>::cases.size());
}

TYPED_TEST(RawValueEnumTest, NearMissesYieldNothing) {
    for (const TypeParam value : RawValueEnum<TypeParam>::cases) {
        std::string upper(rawValue(value));
        // Turns the first letter into its capital, for example 'f' (102) - 97 + 65 = 70, which is
        // 'F'. This requires each raw text to be non-empty and to begin with a letter from a to z.
        upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
        EXPECT_EQ(RawValueEnum<TypeParam>::parse(upper), std::nullopt) << upper;
        // A trailing space must not be trimmed away: parsing matches the whole text.
        EXPECT_EQ(RawValueEnum<TypeParam>::parse(std::string(rawValue(value)) + " "), std::nullopt);
    }
    EXPECT_EQ(RawValueEnum<TypeParam>::parse(""), std::nullopt);
}

TEST(RawValueEnums, NamedExamples) {
    EXPECT_EQ(hudKindFromRawValue("Volume"), std::nullopt);
    EXPECT_EQ(hudKindFromRawValue("audio_activity"), std::nullopt);
    EXPECT_EQ(hudKindFromRawValue("appMessage"), HUDKind::appMessage);
    EXPECT_EQ(interfaceClassFromRawValue("WiFi"), std::nullopt);
    EXPECT_EQ(interfaceClassFromRawValue("wifi"), ConnectivityContent::InterfaceClass::wifi);
    EXPECT_EQ(capabilityStateFromRawValue("needs_permission"), std::nullopt);
    EXPECT_EQ(capabilityStateFromRawValue("needsPermission"), CapabilityState::needsPermission);
}

TEST(RawValueEnums, JsonFormIsTheRawText) {
    EXPECT_EQ(nlohmann::json(HUDKind::audioActivity), "audioActivity");
    EXPECT_EQ(nlohmann::json(MediaContent::Provider::spotify), "spotify");
    EXPECT_EQ(nlohmann::json(FocusContent::Kind::reduceInterruptions), "reduceInterruptions");
    EXPECT_EQ(nlohmann::json(CapabilityState::notImplemented), "notImplemented");

    EXPECT_EQ(nlohmann::json("focus").get<HUDKind>(), HUDKind::focus);
    // The text appleMusic stands for the case named otherPlayers, so a raw text cannot be derived
    // from its case name.
    EXPECT_EQ(nlohmann::json("appleMusic").get<MediaContent::Provider>(), MediaContent::Provider::otherPlayers);
}

TEST(RawValueEnums, JsonDecodingRefusesOtherValues) {
    // An unknown text has the right JSON type but no matching case, so the base exception is
    // accepted here, while a number or null must raise type_error.
    EXPECT_THROW((void)nlohmann::json("Focus").get<HUDKind>(), nlohmann::json::exception);
    EXPECT_THROW((void)nlohmann::json(3).get<HUDKind>(), nlohmann::json::type_error);
    EXPECT_THROW((void)nlohmann::json(nullptr).get<FocusContent::Kind>(), nlohmann::json::type_error);
    EXPECT_THROW((void)nlohmann::json("failed ").get<CapabilityState>(), nlohmann::json::exception);
}

}  // namespace
}  // namespace nimbrel
