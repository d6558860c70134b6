#include "core/text/CharacterText.h"

#include <memory>
#include <utility>

#include <unicode/brkiter.h>
#include <unicode/locid.h>

namespace nimbrel {
namespace {

// Boundaries of the user-perceived characters of a text. The iterator is costly to create and not
// shareable between threads, so each thread keeps its own.
std::vector<std::int32_t> characterBoundaries(const icu::UnicodeString& text) {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    std::vector<std::int32_t> bounds{0};
    if (!iterator) {
        // Without break rules every code point stands alone.
        for (std::int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
            bounds.push_back(text.moveIndex32(i, 1));
        }
        return bounds;
    }
    iterator->setText(text);
    for (std::int32_t next = iterator->next(); next != icu::BreakIterator::DONE; next = iterator->next()) {
        bounds.push_back(next);
    }
    return bounds;
}

}  // namespace

CharacterText::CharacterText(icu::UnicodeString text) : text_(std::move(text)), bounds_(characterBoundaries(text_)) {}

CharacterText CharacterText::fromUTF8(std::string_view text) {
    return CharacterText(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size()))));
}

std::string CharacterText::sliceUTF8(std::size_t from, std::size_t to) const {
    std::string result;
    slice(from, to).toUTF8String(result);
    return result;
}

}  // namespace nimbrel
