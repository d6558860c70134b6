#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace nimbrel {

// A text as a sequence of user-perceived characters (grapheme clusters): a letter with its combining
// marks is one character, and so is a carriage return with its line feed. A character's class is that
// of its first code point.
class CharacterText {
public:
    explicit CharacterText(icu::UnicodeString text);
    // From UTF-8; ill-formed bytes become replacement characters.
    static CharacterText fromUTF8(std::string_view text);

    std::size_t count() const { return bounds_.size() - 1; }
    UChar32 leadingScalar(std::size_t index) const { return text_.char32At(bounds_[index]); }
    // White space in Unicode's sense (spaces, tabs, line breaks and the like).
    bool isWhitespace(std::size_t index) const { return u_isUWhiteSpace(leadingScalar(index)) != 0; }
    // Whether character `index` is exactly the single code point `c`, with nothing combined with it.
    bool isExactly(std::size_t index, UChar32 c) const {
        return leadingScalar(index) == c && text_.moveIndex32(bounds_[index], 1) == bounds_[index + 1];
    }
    icu::UnicodeString slice(std::size_t from, std::size_t to) const {
        return icu::UnicodeString(text_, bounds_[from], bounds_[to] - bounds_[from]);
    }
    std::string sliceUTF8(std::size_t from, std::size_t to) const;

private:
    icu::UnicodeString text_;
    std::vector<std::int32_t> bounds_;
};

}  // namespace nimbrel
