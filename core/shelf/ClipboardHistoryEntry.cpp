/*
 * Builds a history entry from a text: `make` has it classified and folded into a preview, then
 * moves it into the entry. Classification tries the web link first, then the email address, and
 * falls back to plain text.
 */
#include "core/shelf/ClipboardHistoryEntry.h"

#include <utility>

#include "core/shelf/ClipboardLinkPolicy.h"
#include "core/text/CharacterText.h"

namespace nimbrel {
namespace {

// The longest preview, in characters, before its ellipsis.
constexpr std::size_t previewLength = 240;

}  // namespace

ClipboardHistoryEntry ClipboardHistoryEntry::make(Uuid id, std::string text, WallInstant capturedAt) {
    const Kind kind = classify(text);
    // Must run before the move below empties `text`. The qualified call is needed because the
    // local variable hides the function of the same name.
    std::string preview = ClipboardHistoryEntry::preview(text);
    return ClipboardHistoryEntry{id, std::move(text), kind, capturedAt, std::move(preview)};
}

ClipboardHistoryEntry::Kind ClipboardHistoryEntry::classify(std::string_view text) {
    if (ClipboardLinkPolicy::webURL(text)) {
        return Kind::link;
    }
    const auto at = text.find('@');
    if (at == std::string_view::npos || at == 0 || text.find('@', at + 1) != std::string_view::npos) {
        return Kind::text;
    }
    if (text.substr(at + 1).find('.') == std::string_view::npos) {
        return Kind::text;
    }
    const CharacterText characters = CharacterText::fromUTF8(text);
    for (std::size_t i = 0; i < characters.count(); ++i) {
        if (characters.isWhitespace(i)) {
            return Kind::text;
        }
    }
    return Kind::email;
}

std::string ClipboardHistoryEntry::preview(std::string_view text) {
    const CharacterText characters = CharacterText::fromUTF8(text);
    std::string result;
    std::size_t count = 0;
    bool pendingSpace = false;
    for (std::size_t i = 0; i < characters.count(); ++i) {
        if (characters.isWhitespace(i)) {
            // A run of white space is only remembered here and written before the next visible
            // character, so leading and trailing runs leave nothing.
            pendingSpace = count > 0;
            continue;
        }
        if (pendingSpace) {
            if (count == previewLength) {
                return result + "…";
            }
            result.push_back(' ');
            ++count;
            pendingSpace = false;
        }
        // Tested again because the space just written counts too: with 239 characters, a space
        // makes 240 and the next character yields the ellipsis.
        if (count == previewLength) {
            return result + "…";
        }
        result += characters.sliceUTF8(i, i + 1);
        ++count;
    }
    return result;
}

}  // namespace nimbrel
