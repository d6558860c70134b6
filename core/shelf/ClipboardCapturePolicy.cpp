/*
 * Decides whether clipboard content may be recorded and cleans the text that is. `permits` judges
 * by type names alone and `holdsFiles` by URL schemes alone, so neither reads the text;
 * `normalized` works on the text alone. The three share no state and do not call one another, so
 * it is for the caller to combine their answers.
 */
#include "core/shelf/ClipboardCapturePolicy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "core/text/CharacterText.h"

namespace nimbrel::ClipboardCapturePolicy {
namespace {

// The type under which file managers copy files.
constexpr std::string_view copiedFilesTypeName = "x-special/gnome-copied-files";

// Parts of type names that mark secrets or passing content, in any letter case.
constexpr std::array<std::string_view, 4> blockedTypeNameParts = {"concealed", "password", "secure-content",
                                                                  "transient"};

std::string lowercased(std::string_view text) {
    std::string result(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which non-ASCII UTF-8 bytes have where char is signed.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Only the type name is lowercased before the search, so the blocked parts must themselves be
// written in lower case to match.
bool isBlocked(std::string_view typeName) {
    const std::string lower = lowercased(typeName);
    return std::any_of(blockedTypeNameParts.begin(), blockedTypeNameParts.end(),
                       [&](std::string_view part) { return lower.find(part) != std::string::npos; });
}

// No NUL characters, and a line feed for every carriage return (a CR LF pair becomes one).
std::string withPlainLineFeeds(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') {
            continue;
        }
        if (c == '\r') {
            // The line feed that follows is copied on the next turn, so dropping the carriage
            // return leaves one: "a\r\nb\rc" becomes "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                continue;
            }
            result.push_back('\n');
            continue;
        }
        result.push_back(c);
    }
    return result;
}

bool isSpaceOrLineBreak(UChar32 c) {
    return u_isUWhiteSpace(c) != 0 || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The text without white space and line breaks at either end.
std::string trimmed(const std::string& text) {
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    std::int32_t begin = 0;
    // Whole code points are read and stepped over, so a surrogate pair is never split.
    while (begin < unicode.length() && isSpaceOrLineBreak(unicode.char32At(begin))) {
        begin = unicode.moveIndex32(begin, 1);
    }
    std::int32_t end = unicode.length();
    // `end` is exclusive, so the character tested is the one before it. For all-white text `begin`
    // already equals `end`, and the result is empty.
    while (end > begin && isSpaceOrLineBreak(unicode.char32At(unicode.moveIndex32(end, -1)))) {
        end = unicode.moveIndex32(end, -1);
    }
    std::string result;
    unicode.tempSubStringBetween(begin, end).toUTF8String(result);
    return result;
}
}  // namespace

bool permits(const std::set<std::string>& typeNames, std::string_view ownMarker) {
    if (typeNames.contains(std::string(ownMarker))) {
        return false;
    }
    if (typeNames.contains(std::string(copiedFilesTypeName))) {
        return false;
    }
    return std::none_of(typeNames.begin(), typeNames.end(), [](const std::string& name) { return isBlocked(name); });
}

bool holdsFiles(const std::vector<std::string>& urls) {
    return std::any_of(urls.begin(), urls.end(), [](const std::string& url) {
        const std::size_t colon = url.find(':');
        return colon != std::string::npos && lowercased(std::string_view(url).substr(0, colon)) == "file";
    });
}

std::optional<std::string> normalized(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    // NULs go before the trimming: in "a \0" the NUL is not white space and would keep the space
    // before it from being trimmed.
    const std::string plain = withPlainLineFeeds(*text);
    const std::string result = trimmed(plain);
    if (result.empty()) {
        return std::nullopt;
    }
    // A character takes at least one byte: a short text needs no counting.
    if (result.size() > static_cast<std::size_t>(maximumTextLength) &&
        CharacterText::fromUTF8(result).count() > static_cast<std::size_t>(maximumTextLength)) {
        // Too long a text is refused whole, not cut. 15,000 two-byte letters take 30,000 bytes and
        // so are counted, but pass.
        return std::nullopt;
    }
    return result;
}

}  // namespace nimbrel::ClipboardCapturePolicy
