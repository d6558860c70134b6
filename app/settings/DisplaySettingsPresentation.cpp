/*
 * Turns display snapshots, the display policy and application identifiers into rows and names
 * ready to show, without touching widgets or stored settings. A snapshot without a UUID yields
 * neither a fixed choice nor a switch. fixedChoices keeps a saved display that is gone, and
 * showsFallbackCaption later reads that entry's isConnected flag. Both application lists end in
 * the same stable name sort, so each has to reach it already in identifier order.
 */
#include "app/settings/DisplaySettingsPresentation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "core/settings/ApplicationVisibilityPolicy.h"

namespace nimbrel::DisplaySettingsPresentation {

namespace {

// Drops the fraction instead of rounding: 1535.9 becomes 1535. The integer result also keeps
// std::to_string from printing decimals.
long long wholePoints(double value) {
    return static_cast<long long>(std::trunc(value));
}

// Orders names as people sort them: the default locale's collation, letter case ignored, runs of digits
// by their value.
class NaturalNameOrder {
public:
    NaturalNameOrder() {
        // The "C" locale reaches ICU as en_US_POSIX, which orders by code point; the root stands in.
        const icu::Locale& preferred = icu::Locale::getDefault();
        const icu::Locale& locale = std::string_view(preferred.getVariant()) == "POSIX" ? icu::Locale::getRoot()
                                                                                        : preferred;
        UErrorCode status = U_ZERO_ERROR;
        collator_.reset(icu::Collator::createInstance(locale, status));
        // A failed creation leaves the collator null, which before() takes as the signal to
        // compare by folded case alone.
        if (U_FAILURE(status)) {
            collator_.reset();
            return;
        }
        // Secondary strength compares base letters and accents but not case: "Mail" equals "mail",
        // while "resume" and "résumé" still differ.
        collator_->setStrength(icu::Collator::SECONDARY);
        // Puts "App 9" before "App 10"; compared digit by digit, the 1 would come before the 9.
        collator_->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    }

    bool before(const std::string& lhs, const std::string& rhs) const {
        const auto left = icu::UnicodeString::fromUTF8(lhs);
        const auto right = icu::UnicodeString::fromUTF8(rhs);
        // Without a collator the order knows no locale and no numbers, so "App 10" comes before
        // "App 9" here.
        if (!collator_) return left.caseCompare(right, U_FOLD_CASE_DEFAULT) < 0;
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = collator_->compare(left, right, status);
        if (U_FAILURE(status)) return left.caseCompare(right, U_FOLD_CASE_DEFAULT) < 0;
        return result == UCOL_LESS;
    }

private:
    std::unique_ptr<icu::Collator> collator_;
};

// Orders rows by name as people sort them, keeping the order of rows with equal names.
void sortByName(std::vector<HiddenApplicationPresentation>& rows) {
    const NaturalNameOrder order;
    // Names that differ only in case count as equal, so the stable sort is what keeps such rows in
    // the order the caller prepared.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const auto& lhs, const auto& rhs) { return order.before(lhs.name, rhs.name); });
}

}  // namespace

std::string displayName(const DisplaySnapshot& display) {
    // This is an untranslated key, so code that shows the name has to localize the built-in case
    // itself, as fixedChoices does.
    if (display.isBuiltIn) return builtInName;
    return std::to_string(wholePoints(display.frame.width)) + "\u00D7" +
           std::to_string(wholePoints(display.frame.height));
}

std::vector<FixedDisplaySettingsChoice> fixedChoices(const std::vector<DisplaySnapshot>& displays,
                                                     const DisplayPolicy& policy, const std::string& localizedBuiltIn,
                                                     const std::string& localizedDisconnected) {
    std::vector<FixedDisplaySettingsChoice> choices;
    for (const auto& display : displays) {
        if (!display.displayUUID) continue;
        choices.push_back({*display.displayUUID, display.isBuiltIn ? localizedBuiltIn : displayName(display), true});
    }
    // Only a fixed policy names one particular display, so the other kinds have nothing to
    // preserve.
    if (policy.kind() != DisplayPolicy::Kind::fixed) return choices;
    const auto& saved = policy.displayUUID();
    // With A and C connected and B saved, the result is A, C, B, with B marked disconnected. If B
    // is connected it is already in the list and is not added twice.
    if (std::none_of(choices.begin(), choices.end(), [&](const auto& choice) { return choice.uuid == saved; })) {
        choices.push_back({saved, localizedDisconnected, false});
    }
    return choices;
}

// fixedChoices clears isConnected only on the saved display it appends, so one disconnected entry
// means that the saved display is missing.
bool showsFallbackCaption(bool usedSubstituteDisplay, const std::vector<FixedDisplaySettingsChoice>& choices) {
    return usedSubstituteDisplay ||
           std::any_of(choices.begin(), choices.end(), [](const auto& choice) { return !choice.isConnected; });
}

std::vector<DisplaySnapshot> switchableDisplays(const std::vector<DisplaySnapshot>& displays) {
    std::vector<DisplaySnapshot> switchable;
    std::copy_if(displays.begin(), displays.end(), std::back_inserter(switchable),
                 [](const DisplaySnapshot& display) { return display.displayUUID.has_value(); });
    return switchable;
}

std::vector<HiddenApplicationPresentation> hiddenApplications(const std::set<std::string>& identifiers,
                                                              const ApplicationLookup& lookup,
                                                              const std::string& localizedNotInstalled) {
    std::vector<HiddenApplicationPresentation> rows;
    for (const auto& identifier : identifiers) {
        auto row = lookup(identifier);
        if (!row) row = HiddenApplicationPresentation{identifier, localizedNotInstalled, std::nullopt};
        // The lookup may fill in its own spelling of the identifier. The row must carry the stored
        // one, because removing a row erases exactly that string from the settings.
        row->applicationID = identifier;
        rows.push_back(std::move(*row));
    }
    // The set was walked in ascending order, so the rows are already sorted by identifier and
    // equal names stay that way.
    sortByName(rows);
    return rows;
}

std::vector<HiddenApplicationPresentation> applicationChoices(std::vector<HiddenApplicationPresentation> installed,
                                                              const std::set<std::string>& hidden) {
    std::erase_if(installed, [&](const HiddenApplicationPresentation& application) {
        return hidden.contains(ApplicationVisibilityPolicy::normalizedApplicationID(application.applicationID));
    });
    // The installed list comes in whatever order the caller had, unlike the set above. Sorting by
    // identifier first gives the stable name sort a fixed order for equal names.
    std::sort(installed.begin(), installed.end(),
              [](const auto& lhs, const auto& rhs) { return lhs.applicationID < rhs.applicationID; });
    sortByName(installed);
    return installed;
}

}  // namespace nimbrel::DisplaySettingsPresentation
