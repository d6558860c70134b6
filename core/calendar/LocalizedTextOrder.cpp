#include "core/calendar/LocalizedTextOrder.h"

#include <memory>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace nimbrel::LocalizedTextOrder {

int compareIgnoringCase(std::string_view lhs, std::string_view rhs) {
    const icu::UnicodeString left = icu::UnicodeString::fromUTF8(icu::StringPiece(lhs.data(), lhs.size()));
    const icu::UnicodeString right = icu::UnicodeString::fromUTF8(icu::StringPiece(rhs.data(), rhs.size()));
    // The "C" locale reaches ICU as en_US_POSIX, whose collation orders by code point with capitals
    // apart; the root collation stands in for it.
    const icu::Locale& preferred = icu::Locale::getDefault();
    const icu::Locale& locale = std::string_view(preferred.getVariant()) == "POSIX" ? icu::Locale::getRoot()
                                                                                    : preferred;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator) {
        return left.caseCompare(right, U_FOLD_CASE_DEFAULT);
    }
    // Secondary strength: accents count, letter case does not.
    collator->setStrength(icu::Collator::SECONDARY);
    status = U_ZERO_ERROR;
    const UCollationResult result = collator->compare(left, right, status);
    if (U_FAILURE(status)) return left.caseCompare(right, U_FOLD_CASE_DEFAULT);
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

}  // namespace nimbrel::LocalizedTextOrder
