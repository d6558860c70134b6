// Zone rules as `TZ` writes them and zone files of the time-zone database, read into a zone's offsets through
// time, against the C library's local time under the same `TZ` (the reference they stand in for, asked of a
// process run with it).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/time/PosixZoneRule.h"
#include "core/time/ZoneFileParser.h"
#include "core/time/ZoneTimeline.h"
#include "tests/support/CLibraryZone.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

const std::string zoneFolder = "/usr/share/zoneinfo/";
// 1970-01-01, 2029-01-01 and 2032-01-01 at 00:00 UTC.
constexpr std::int64_t year1970 = 0;
constexpr std::int64_t year2029 = 1'861'920'000;
constexpr std::int64_t year2032 = 1'956'528'000;

std::int32_t offsetAt(const ZoneTimeline& expanded, std::int64_t instant) {
    std::int32_t offset = expanded.initial.utcOffset;
    for (const ZoneTransition& change : expanded.transitions) {
        if (change.at > instant) break;
        offset = change.to.utcOffset;
    }
    return offset;
}

// The first instant from `start` to `end`, every `step` seconds, where the timeline's offset is not the C
// library's under `tz`; nothing where they agree throughout.
std::optional<std::int64_t> firstDisagreement(const ZoneTimeline& timeline, const std::string& tz, std::int64_t start,
                                              std::int64_t end, std::int64_t step) {
    const testing_support::OffsetChanges reference =
        testing_support::cLibraryOffsetChanges(tz, std::nullopt, start, end, step);
    if (reference.empty()) return start;
    const ZoneTimeline expanded = timeline.expanded();
    for (std::int64_t instant = start; instant < end; instant += step) {
        if (offsetAt(expanded, instant) != testing_support::offsetAt(reference, instant)) return instant;
    }
    return std::nullopt;
}

std::string fileBytes(const std::string& file) {
    std::string bytes(std::filesystem::file_size(file), '\0');
    std::ifstream(file, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

struct RuleCase {
    const char* name;
    const char* rule;
};
using testing_support::PrintTo;

class PosixZoneRuleTest : public ::testing::TestWithParam<RuleCase> {};

// Every quarter of an hour of three years: a change at the wrong hour or day shows.
TEST_P(PosixZoneRuleTest, ChangesWhenTheCLibraryDoes) {
    const std::optional<PosixZoneRule> rule = PosixZoneRule::parse(GetParam().rule);
    ASSERT_TRUE(rule);
    const ZoneTimeline timeline{.initial = {}, .transitions = {}, .rule = rule};
    EXPECT_EQ(firstDisagreement(timeline, GetParam().rule, year2029, year2032, 900), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Rules, PosixZoneRuleTest,
                         ::testing::Values(RuleCase{"WithoutSummerTime", "JST-9"},
                                           RuleCase{"HalfHoursInBrackets", "<+0530>-5:30"},
                                           RuleCase{"OfTheNorth", "CET-1CEST,M3.5.0,M10.5.0/3"},
                                           RuleCase{"OfTheSouth", "AEST-10AEDT,M10.1.0,M4.1.0/3"},
                                           RuleCase{"ChangingBeforeMidnight", "<-02>2<-01>,M3.5.0/-1,M10.5.0/0"},
                                           RuleCase{"ChangingPastADay", "IST-2IDT,M3.4.4/26,M10.5.0"},
                                           RuleCase{"SummerBehindStandardTime", "IST-1GMT0,M10.5.0,M3.5.0/1"},
                                           RuleCase{"SummerOfHalfAnHour", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0"},
                                           RuleCase{"DaysOfTheYear", "XST5XDT,J60/0,299/0"},
                                           RuleCase{"SummerAllYear", "EST5EDT,0/0,J365/25"}),
                         testing_support::CaseName{});

// Without days of change, those of the C library's default rules (New York's): summer time from March to
// November.
TEST(PosixZoneRuleTests, ARuleWithoutDaysOfChangeTakesTheDefaultOnes) {
    const std::optional<PosixZoneRule> rule = PosixZoneRule::parse("XST5XDT");
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->text(), "XST5XDT,M3.2.0,M11.1.0");
    const std::int64_t winter = year2029 + 14 * 86'400;
    const std::int64_t summer = year2029 + 195 * 86'400;
    const testing_support::OffsetChanges reference =
        testing_support::cLibraryOffsetChanges("XST5XDT", std::nullopt, winter, summer + 1, summer - winter);
    for (const std::int64_t instant : {winter, summer}) {
        EXPECT_EQ(rule->offsetAt(instant).utcOffset, testing_support::offsetAt(reference, instant)) << instant;
    }
}

TEST(PosixZoneRuleTests, TextThatIsNoRuleFromEndToEndIsNone) {
    for (const char* text :
         {"", "Nowhere/Atlantis", "Europe", "JS-9", "JST", "<AB>-9", "<JST-9", "JST-25", "JST-9x", "JST-9,",
          "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0", "CET-1CEST,M3.6.0,M10.5.0", "CET-1CEST,M3.5.7,M10.5.0",
          "CET-1CEST,M3.5.0/168,M10.5.0", "CET-1CEST,J0,J300", "CET-1CEST,366,300", "CET-1CEST,M3.5.0,M10.5.0/3:60"}) {
        EXPECT_EQ(PosixZoneRule::parse(text), std::nullopt) << text;
    }
}

// A fixed rule reads back as the offset it was made of.
TEST(PosixZoneRuleTests, AFixedRuleReadsAsItsOffset) {
    for (const std::int32_t offset : {0, 32'400, 19'800, -12'416, -36'000}) {
        const std::optional<PosixZoneRule> rule = PosixZoneRule::parse(PosixZoneRule::fixed(offset).text());
        ASSERT_TRUE(rule) << PosixZoneRule::fixed(offset).text();
        EXPECT_EQ(rule->offsetAt(year2029).utcOffset, offset) << rule->text();
        EXPECT_TRUE(rule->changesIn(2030).empty());
    }
}

class ZoneFileParserTest : public ::testing::TestWithParam<RuleCase> {};

// Every six hours from 1970 to 2040, across the file's transitions and its rule after them.
TEST_P(ZoneFileParserTest, CountsAsTheCLibraryCountsTheFile) {
    const std::string file = zoneFolder + GetParam().rule;
    const std::optional<ZoneTimeline> timeline = ZoneFileParser::parse(fileBytes(file));
    ASSERT_TRUE(timeline);
    EXPECT_EQ(firstDisagreement(*timeline, ":" + file, year1970, year2032 + 8 * 31'556'952, 6 * 3600), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneFileParserTest,
                         ::testing::Values(RuleCase{"Berlin", "Europe/Berlin"}, RuleCase{"Dublin", "Europe/Dublin"},
                                           RuleCase{"Nuuk", "America/Nuuk"}, RuleCase{"Jerusalem", "Asia/Jerusalem"},
                                           RuleCase{"LordHowe", "Australia/Lord_Howe"},
                                           RuleCase{"Casablanca", "Africa/Casablanca"},
                                           RuleCase{"CiudadJuarez", "America/Ciudad_Juarez"},
                                           RuleCase{"UTC", "Etc/UTC"}),
                         testing_support::CaseName{});

// Every cut of a zone file, and each of its counts or values made wrong, reads as no zone.
TEST(ZoneFileParserTests, BytesThatAreNoWholeZoneFileAreNone) {
    const std::string bytes = fileBytes(zoneFolder + "Europe/Berlin");
    ASSERT_TRUE(ZoneFileParser::parse(bytes));
    const std::size_t footer = bytes.rfind('\n', bytes.size() - 2);
    for (std::size_t length = 0; length < footer; ++length) {
        EXPECT_EQ(ZoneFileParser::parse(std::string_view(bytes).substr(0, length)), std::nullopt) << length;
    }
    const auto changed = [&](std::size_t at, char value) {
        std::string copy = bytes;
        copy[at] = value;
        return ZoneFileParser::parse(copy);
    };
    EXPECT_EQ(changed(0, 'X'), std::nullopt);
    EXPECT_EQ(changed(4, '1'), std::nullopt);
    // The first header's count of types, and of transitions.
    EXPECT_EQ(changed(39, '\0'), std::nullopt);
    EXPECT_EQ(changed(35, '\x7f'), std::nullopt);
}

// The second header's data: a transition out of order, a type beyond the types, an offset beyond a day.
TEST(ZoneFileParserTests, DataOutOfItsRangeIsNone) {
    const std::string bytes = fileBytes(zoneFolder + "Europe/Berlin");
    const auto count = [&](std::size_t at) {
        return static_cast<std::size_t>(
            static_cast<unsigned char>(bytes[at]) << 24 | static_cast<unsigned char>(bytes[at + 1]) << 16 |
            static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]));
    };
    const std::size_t firstBlock = count(32) * 5 + count(36) * 6 + count(40) + count(28) * 8 + count(24) + count(20);
    const std::size_t second = 44 + firstBlock;
    const std::size_t transitions = count(second + 32);
    const std::size_t data = second + 44;
    ASSERT_GT(transitions, 2U);
    std::string unordered = bytes;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(data), 8,
                unordered.begin() + static_cast<std::ptrdiff_t>(data + 8));
    EXPECT_EQ(ZoneFileParser::parse(unordered), std::nullopt);
    std::string typeBeyond = bytes;
    typeBeyond[data + transitions * 8] = static_cast<char>(count(second + 36));
    EXPECT_EQ(ZoneFileParser::parse(typeBeyond), std::nullopt);
    std::string offsetBeyond = bytes;
    offsetBeyond[data + transitions * 9 + 1] = '\x7f';
    EXPECT_EQ(ZoneFileParser::parse(offsetBeyond), std::nullopt);
}

// A file of version 1 alone is read from its 32-bit data, without a rule.
TEST(ZoneFileParserTests, AFileOfTheFirstVersionReadsFromItsOwnData) {
    const std::string bytes = fileBytes(zoneFolder + "Europe/Berlin");
    std::string firstVersion = bytes;
    firstVersion[4] = '\0';
    const std::optional<ZoneTimeline> whole = ZoneFileParser::parse(bytes);
    const std::optional<ZoneTimeline> first = ZoneFileParser::parse(firstVersion);
    ASSERT_TRUE(whole && first);
    EXPECT_FALSE(first->rule);
    const ZoneTimeline wholeChanges = whole->expanded();
    const ZoneTimeline firstChanges = first->expanded();
    for (std::int64_t instant = year1970; instant < year2029; instant += 86'400) {
        ASSERT_EQ(offsetAt(firstChanges, instant), offsetAt(wholeChanges, instant)) << instant;
    }
}

}  // namespace
}  // namespace nimbrel
