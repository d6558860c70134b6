/*
 * Checks that a SourceID wraps arbitrary text, that its named constants carry the expected
 * spelling, and that equality, hashing and JSON follow the text.
 */
#include "core/events/SourceID.h"

#include <unordered_set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace nimbrel {
namespace {

TEST(SourceID, NamedConstantsAreSpelledAsTheirNames) {
    const struct {
        const SourceID& constant;
        const char* text;
    } rows[] = {
        {SourceID::volume(), "volume"},
        {SourceID::power(), "power"},
        {SourceID::connectivity(), "connectivity"},
        {SourceID::timer(), "timer"},
        {SourceID::media(), "media"},
        {SourceID::calendar(), "calendar"},
        {SourceID::bluetoothAudio(), "bluetoothAudio"},
        {SourceID::tasks(), "tasks"},
        {SourceID::focus(), "focus"},
        {SourceID::app(), "app"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SourceID(row.text), row.constant) << row.text;
        EXPECT_EQ(row.constant.description(), row.text);
    }
}

TEST(SourceID, AnyTextIsValidAndComparesCanonically) {
    // An empty text is accepted as an identifier and is distinct from the constants tried here.
    const SourceID empty("");
    for (const SourceID& constant : {SourceID::volume(), SourceID::app()}) {
        EXPECT_NE(empty, constant);
    }
    EXPECT_NE(SourceID("Volume"), SourceID::volume());

    // The stored text writes the last letter as the single code point U+00E9, the lookup as e
    // followed by the combining accent U+0301. The two are canonically equivalent, so their hashes
    // must agree as well as their equality, or the lookup would miss.
    const std::unordered_set<SourceID> registry{SourceID("caf\u00E9")};
    EXPECT_TRUE(registry.contains(SourceID("cafe\u0301")));
}

TEST(SourceID, JsonFormIsTheRawText) {
    EXPECT_EQ(nlohmann::json(SourceID::bluetoothAudio()), "bluetoothAudio");
    EXPECT_EQ(nlohmann::json("anything").get<SourceID>(), SourceID("anything"));
    EXPECT_THROW((void)nlohmann::json(1).get<SourceID>(), nlohmann::json::type_error);
}

}  // namespace
}  // namespace nimbrel
