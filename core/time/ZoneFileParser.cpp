/*
 * Decodes the bytes of a zone file into a ZoneTimeline. parse has header check a header and the
 * size of its block first, so the reads inside that block need no bounds checks of their own. A
 * nonzero version byte means that a second header and block with 8-byte times follow, and the
 * first block is then skipped. Times, type indices and types lie one after another, and parse
 * moves `at` across them in that order before it builds the timeline and reads the footer.
 */
#include "core/time/ZoneFileParser.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace nimbrel::ZoneFileParser {
namespace {

constexpr std::size_t headerSize = 44;
// The six counts, 4 bytes each, fill the header from here to its end: 20 + 6 × 4 = 44.
constexpr std::size_t countsAt = 20;
// RFC 8536's range of offsets: -25:59:59 to +25:59:59.
constexpr std::int32_t largestOffset = 93'599;
constexpr std::size_t typeSize = 6;
// 1800-01-01 00:00:00 UTC.
constexpr std::int64_t earliestTransition = -5'364'662'400;

// The fields stand in the order of the counts in the header, because header fills them by
// position. They are 64 bits wide so that the products in blockSize cannot overflow on 32-bit
// counts.
struct Counts {
    std::uint64_t universalIndicators = 0;
    std::uint64_t standardIndicators = 0;
    std::uint64_t leapSeconds = 0;
    std::uint64_t transitions = 0;
    std::uint64_t types = 0;
    std::uint64_t characters = 0;

    // The bytes of the data block after the header, with times of `timeSize` bytes.
    std::uint64_t blockSize(std::uint64_t timeSize) const {
        // A transition takes its time and a one-byte type index, a leap second its time and a
        // 4-byte correction. With 8-byte times, 2 transitions, 2 types and 8 characters make 2 × 9
        // + 2 × 6 + 8 = 38 bytes.
        return transitions * (timeSize + 1) + types * typeSize + characters + leapSeconds * (timeSize + 4) +
               standardIndicators + universalIndicators;
    }
};

// The caller must keep `at + size` within the bytes and `size` at 8 or less. Without the cast to
// unsigned char, a byte such as 0xFF could be sign-extended and overwrite the higher bits.
std::uint64_t bigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t index = 0; index < size; ++index) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + index]);
    }
    return value;
}

// The header at `at`: its version byte and counts; nothing where it is none or its block does not fit.
std::optional<std::pair<char, Counts>> header(std::string_view bytes, std::size_t at, std::uint64_t timeSize) {
    if (bytes.size() < at + headerSize || bytes.substr(at, 4) != "TZif") return std::nullopt;
    const char version = bytes[at + 4];
    if (version != '\0' && version < '2') return std::nullopt;
    std::uint64_t values[6];
    for (std::size_t index = 0; index < 6; ++index)
        values[index] = bigEndian(bytes, at + countsAt + 4 * index, 4);
    const Counts counts{values[0], values[1], values[2], values[3], values[4], values[5]};
    // A type index is one byte, so more than 256 types could not be addressed. The subtraction of
    // the header's size cannot wrap, since the length was checked above.
    if (counts.types == 0 || counts.types > 256 ||
        (counts.standardIndicators != 0 && counts.standardIndicators != counts.types) ||
        (counts.universalIndicators != 0 && counts.universalIndicators != counts.types) ||
        counts.blockSize(timeSize) > bytes.size() - at - headerSize) {
        return std::nullopt;
    }
    return std::pair{version, counts};
}

struct LocalTimeType {
    std::int32_t utcOffset = 0;
    bool daylight = false;
};

// The rule between the newlines after the data, where it reads as one.
std::optional<PosixZoneRule> footerRule(std::string_view bytes, std::size_t at) {
    if (at >= bytes.size() || bytes[at] != '\n') return std::nullopt;
    const std::size_t end = bytes.find('\n', at + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return PosixZoneRule::parse(bytes.substr(at + 1, end - at - 1));
}

}  // namespace

std::optional<ZoneTimeline> parse(std::string_view bytes) {
    const auto first = header(bytes, 0, 4);
    if (!first) return std::nullopt;
    std::size_t at = 0;
    std::uint64_t timeSize = 4;
    Counts counts = first->second;
    if (first->first != '\0') {
        at = headerSize + counts.blockSize(4);
        timeSize = 8;
        const auto second = header(bytes, at, timeSize);
        if (!second) return std::nullopt;
        counts = second->second;
    }
    at += headerSize;
    // Taken before `at` moves on. The abbreviations, leap seconds and indicators between the types
    // and the footer are passed over unread.
    const std::size_t footerAt = at + counts.blockSize(timeSize);

    std::vector<std::int64_t> times(counts.transitions);
    for (std::size_t index = 0; index < times.size(); ++index) {
        const std::uint64_t value = bigEndian(bytes, at + index * timeSize, timeSize);
        // A 4-byte time goes through a signed 32-bit value to keep its sign: 0xFFFFFFFF becomes
        // -1, not 4294967295.
        times[index] = timeSize == 8 ? static_cast<std::int64_t>(value)
                                     : static_cast<std::int64_t>(static_cast<std::int32_t>(value));
        if (index > 0 && times[index] <= times[index - 1]) return std::nullopt;
    }
    at += counts.transitions * timeSize;
    std::vector<std::size_t> typeIndices(counts.transitions);
    for (std::size_t index = 0; index < typeIndices.size(); ++index) {
        typeIndices[index] = static_cast<unsigned char>(bytes[at + index]);
        // Guards the lookup in `types` when the transitions are built below.
        if (typeIndices[index] >= counts.types) return std::nullopt;
    }
    at += counts.transitions;
    std::vector<LocalTimeType> types(counts.types);
    for (std::size_t index = 0; index < types.size(); ++index) {
        const std::size_t typeAt = at + index * typeSize;
        types[index].utcOffset = static_cast<std::int32_t>(bigEndian(bytes, typeAt, 4));
        const auto summerFlag = static_cast<unsigned char>(bytes[typeAt + 4]);
        if (types[index].utcOffset < -largestOffset || types[index].utcOffset > largestOffset || summerFlag > 1) {
            return std::nullopt;
        }
        types[index].daylight = summerFlag == 1;
    }

    const auto standard = std::find_if(types.begin(), types.end(), [](const auto& type) { return !type.daylight; });
    // `types.front()` exists because header refuses a count of zero types.
    const LocalTimeType& before = standard != types.end() ? *standard : types.front();
    ZoneTimeline timeline{.initial = {.utcOffset = before.utcOffset, .daylightSaving = 0},
                          .transitions = {},
                          .rule = {}};
    // Summer time counts from the standard time in force before it.
    std::int32_t standardOffset = before.utcOffset;
    for (std::size_t index = 0; index < times.size(); ++index) {
        const LocalTimeType& type = types[typeIndices[index]];
        if (!type.daylight) standardOffset = type.utcOffset;
        // With standard time at 3600 and a summer type at 7200, the saving is 3600. A summer type
        // below the standard offset counts as 0, not as a negative saving.
        const ZoneOffset offset{.utcOffset = type.utcOffset,
                                .daylightSaving = type.daylight ? std::max(type.utcOffset - standardOffset, 0) : 0};
        // Times ascend, so the last transition before the limit leaves its offset as the initial
        // one. Such transitions still update `standardOffset` above.
        if (times[index] < earliestTransition) {
            timeline.initial = offset;
        } else {
            timeline.transitions.push_back({.at = times[index], .to = offset});
        }
    }
    // A footer that does not read leaves the timeline without a rule but does not reject the file.
    if (timeSize == 8 && !times.empty()) timeline.rule = footerRule(bytes, footerAt);
    return timeline;
}

}  // namespace nimbrel::ZoneFileParser
