/*
 * Decides whether the HUD hides for the frontmost application by comparing identifiers in one
 * normal form: trimmed, lower-cased and composed to NFC. The same form serves to clean a whole set
 * of identifiers.
 */
#include "core/settings/ApplicationVisibilityPolicy.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "core/events/WhitespaceTrimming.h"

namespace nimbrel {

std::string ApplicationVisibilityPolicy::normalizedApplicationID(std::string_view identifier) {
    // Invalid UTF-8 reads as U+FFFD, so every input has a normal form.
    auto text = icu::UnicodeString::fromUTF8(trimmingWhitespace(identifier));
    // The root locale keeps the result independent of the user's language; Turkish rules would
    // turn "I" into a dotless i.
    text.toLower(icu::Locale::getRoot());
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* composition = icu::Normalizer2::getNFCInstance(status);
    // If ICU reports an error, the trimmed and lower-cased text is used without composition.
    if (U_SUCCESS(status)) {
        const icu::UnicodeString composed = composition->normalize(text, status);
        if (U_SUCCESS(status)) {
            text = composed;
        }
    }
    std::string result;
    text.toUTF8String(result);
    return result;
}

bool ApplicationVisibilityPolicy::shouldHideHUD(std::optional<std::string_view> frontmostApplicationID,
                                                const std::set<std::string>& hiddenInApplicationIDs) {
    if (!frontmostApplicationID) {
        return false;
    }
    const auto frontmost = normalizedApplicationID(*frontmostApplicationID);
    // Without this test a blank identifier would match a blank member of the set.
    if (frontmost.empty()) {
        return false;
    }
    for (const auto& member : hiddenInApplicationIDs) {
        // Members are normalized during the comparison, so the caller may pass a set as the user
        // typed it.
        if (normalizedApplicationID(member) == frontmost) {
            return true;
        }
    }
    return false;
}

std::set<std::string> ApplicationVisibilityPolicy::normalizedApplicationIDs(const std::set<std::string>& identifiers) {
    std::set<std::string> normalized;
    for (const auto& identifier : identifiers) {
        // Blank identifiers drop out, and "Org.App" and "org.app" become one entry.
        if (auto form = normalizedApplicationID(identifier); !form.empty()) {
            normalized.insert(std::move(form));
        }
    }
    return normalized;
}

}  // namespace nimbrel
