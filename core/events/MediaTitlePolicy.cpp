/*
 * Strips player-added notes from the end of a track title. cleanedTitle keeps one unchanged
 * CharacterText and narrows a Range over it, trying a trailing bracket group first and a dash
 * suffix second until neither applies. Both strippers ask isDecoration, which works on a
 * lower-cased copy, so the letter case of the kept text survives. White space inside the title is
 * collapsed only at the end, when the remaining range is copied out.
 */
#include "core/events/MediaTitlePolicy.h"

#include "core/text/CharacterText.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace nimbrel::MediaTitlePolicy {
namespace {

// Notes that players append to titles, lower-case. A decoration begins with one of them, as a whole
// word: "feat. someone" and "live in concert" are decorations, "featured" and "liver" are not.
constexpr std::array<std::u16string_view, 28> decorationKeywords = {
    u"feat",
    u"ft",
    u"featuring",
    u"with",
    u"remaster",
    u"remastered",
    u"remasters",
    u"digital remaster",
    u"live",
    u"deluxe",
    u"explicit",
    u"official",
    u"lyric video",
    u"music video",
    u"radio edit",
    u"radio mix",
    u"single version",
    u"album version",
    u"extended version",
    u"extended mix",
    u"original mix",
    u"instrumental version",
    u"mono version",
    u"stereo version",
    u"bonus track",
    u"anniversary edition",
    u"expanded edition",
    u"special edition",
};

// Hyphen-minus, en dash and em dash.
constexpr std::array<UChar32, 3> dashes = {0x2D, 0x2013, 0x2014};

// Each pair holds the opening bracket first and the closing one second.
constexpr std::array<std::pair<UChar32, UChar32>, 3> bracketPairs = {{{'(', ')'}, {'[', ']'}, {'{', '}'}}};

// Uses the Unicode Alphabetic property, so letters of other scripts also count as continuing a
// word.
bool isLetter(UChar32 c) {
    return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) != 0;
}
// Any Unicode numeric type counts, which takes in more than the digits 0 to 9.
bool isNumber(UChar32 c) {
    return u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// A half-open range of character positions in one CharacterText.
struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - begin; }
    bool empty() const { return begin == end; }
};

// A range of nothing but white space comes back empty.
Range trimmed(const CharacterText& text, Range range) {
    while (!range.empty() && text.isWhitespace(range.begin)) {
        ++range.begin;
    }
    while (!range.empty() && text.isWhitespace(range.end - 1)) {
        --range.end;
    }
    return range;
}

// "2011 remaster" reads as "remaster": four leading numbers and the white space after them go.
Range droppingLeadingYear(const CharacterText& text, Range range) {
    // Five characters are the least that can hold four numbers and a white space. For "2011
    // remaster" the start moves from 0 to 4 and then past the space to 5; a bare "2011" stays
    // whole.
    if (range.size() < 5 || !text.isWhitespace(range.begin + 4)) {
        return range;
    }
    for (std::size_t i = range.begin; i < range.begin + 4; ++i) {
        if (!isNumber(text.leadingScalar(i))) {
            return range;
        }
    }
    range.begin += 4;
    while (!range.empty() && text.isWhitespace(range.begin)) {
        ++range.begin;
    }
    return range;
}

// Compares one keyword unit with one character position, which suits the plain ASCII keywords in
// the table.
bool beginsWithKeyword(const CharacterText& text, Range range, std::u16string_view keyword) {
    if (range.size() < keyword.size()) {
        return false;
    }
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        if (!text.isExactly(range.begin + i, keyword[i])) {
            return false;
        }
    }
    if (range.size() == keyword.size()) {
        return true;
    }
    // The word must end here: in "feat. someone" the next character is a full stop and passes, in
    // "featured" it is "u" and fails.
    const UChar32 next = text.leadingScalar(range.begin + keyword.size());
    return !isLetter(next) && !isNumber(next);
}

bool isDecoration(const CharacterText& text, Range range) {
    icu::UnicodeString lowered = text.slice(range.begin, range.end);
    // The root locale keeps the result independent of the user's language; Turkish rules, for
    // example, would lower "I" to a dotless letter and miss "LIVE".
    lowered.toLower(icu::Locale::getRoot());
    // Lower-casing can change the text's length, so the copy gets positions of its own, counted
    // from 0.
    const CharacterText folded(std::move(lowered));
    Range d = trimmed(folded, Range{0, folded.count()});
    if (d.empty()) {
        return false;
    }
    d = droppingLeadingYear(folded, d);
    for (const auto keyword : decorationKeywords) {
        if (beginsWithKeyword(folded, d, keyword)) {
            return true;
        }
    }
    return false;
}

// A trailing "(...)", "[...]" or "{...}" whose inner text is a decoration: the text before it.
std::optional<Range> strippingTrailingGroup(const CharacterText& text, Range t) {
    if (t.empty()) {
        return std::nullopt;
    }
    const std::size_t last = t.end - 1;
    const auto pair = std::find_if(bracketPairs.begin(), bracketPairs.end(),
                                   [&](const auto& candidate) { return text.isExactly(last, candidate.second); });
    if (pair == bracketPairs.end()) {
        return std::nullopt;
    }
    const auto [opening, closing] = *pair;
    int depth = 0;
    // Walks back to the bracket that opens the last group, counting only brackets of its own kind.
    // In "Song (Live (2011))" the depth goes 1, 2, 1, 0 and ends at position 5, so the inner text
    // is "Live (2011)" and "Song" remains. The decrement inside the condition lets the unsigned
    // index stop at the start without wrapping.
    for (std::size_t i = t.end; i-- > t.begin;) {
        if (text.isExactly(i, closing)) {
            ++depth;
        } else if (text.isExactly(i, opening) && --depth == 0) {
            if (!isDecoration(text, Range{i + 1, last})) {
                return std::nullopt;
            }
            return trimmed(text, Range{t.begin, i});
        }
    }
    // The closing bracket has no partner, so the title is left alone.
    return std::nullopt;
}

bool isDash(const CharacterText& text, std::size_t index) {
    for (const UChar32 dash : dashes) {
        if (text.isExactly(index, dash)) {
            return true;
        }
    }
    return false;
}

// The text before the first separating dash whose suffix is a decoration. A dash separates when white
// space stands on at least one side of it; "Self-Made" holds no separator.
std::optional<Range> strippingDashSuffix(const CharacterText& text, Range t) {
    for (std::size_t i = t.begin; i < t.end; ++i) {
        if (!isDash(text, i)) {
            continue;
        }
        const bool spaceBefore = i > t.begin && text.isWhitespace(i - 1);
        const bool spaceAfter = i + 1 < t.end && text.isWhitespace(i + 1);
        // A dash that fails the test does not end the search: in "Song - Part 2 - Live" the first
        // suffix starts with "Part", the second with "Live", which leaves "Song - Part 2".
        if (!(spaceBefore || spaceAfter) || !isDecoration(text, Range{i + 1, t.end})) {
            continue;
        }
        const Range prefix = trimmed(text, Range{t.begin, i});
        // With nothing before the dash, as in "- Live", the text is kept.
        if (prefix.empty()) {
            return std::nullopt;
        }
        return prefix;
    }
    return std::nullopt;
}

icu::UnicodeString collapsingWhitespace(const CharacterText& text, Range range) {
    icu::UnicodeString result;
    std::size_t pieceStart = range.begin;
    // The index runs up to and including the end so that the last piece is appended too; the bound
    // is tested first, so no character past the range is read.
    for (std::size_t i = range.begin; i <= range.end; ++i) {
        if (i < range.end && !text.isWhitespace(i)) {
            continue;
        }
        // Between neighbouring white space the piece is empty and is skipped, which is what makes
        // a run a single space.
        if (i > pieceStart) {
            if (!result.isEmpty()) {
                result.append(char16_t(u' '));
            }
            result.append(text.slice(pieceStart, i));
        }
        pieceStart = i + 1;
    }
    return result;
}

}  // namespace

std::string cleanedTitle(std::string_view title) {
    const CharacterText text(icu::UnicodeString::fromUTF8(title));
    Range t = trimmed(text, Range{0, text.count()});
    // Every successful pass drops at least a bracket or a dash, so the loop ends. "Song (feat. X)
    // - Radio Edit" loses the dash suffix first and the group on the next pass.
    while (true) {
        if (const auto group = strippingTrailingGroup(text, t)) {
            t = *group;
        } else if (const auto prefix = strippingDashSuffix(text, t)) {
            t = *prefix;
        } else {
            break;
        }
    }
    const icu::UnicodeString cleaned = collapsingWhitespace(text, t);
    // A title such as "(Live)" is stripped to an empty range and falls back to the input, its
    // white space untouched.
    if (cleaned.isEmpty()) {
        return std::string(title);
    }
    std::string result;
    cleaned.toUTF8String(result);
    return result;
}

}  // namespace nimbrel::MediaTitlePolicy
