/*
 * Reduces names and addresses to forms that compare equal despite differences in case, accents or
 * separators, and builds match keys and a symbol choice from them. Names go through ICU with
 * locale-independent rules, while addresses need only ASCII handling. An empty result means there
 * is nothing to compare, and the key builder and the remote name check both depend on that.
 */
#include "core/bluetooth/BluetoothDeviceText.h"

#include <algorithm>
#include <array>
#include <climits>

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "core/events/WhitespaceTrimming.h"

namespace nimbrel {
namespace {

// Far above any Bluetooth device name (248 bytes) or audio output description.
constexpr std::size_t maximumNameBytes = 4096;

// Only A to Z change; other bytes, including those of multi-byte characters, pass through as they
// are.
std::string asciiLowercased(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return result;
}

}  // namespace

// Folds, decomposes, then filters: "Café-2" folds to "café-2", decomposes to "cafe", a combining
// accent and "-2", and ends as "cafe2". An ICU failure gives an empty key.
std::string nameKey(std::optional<std::string_view> name) {
    if (!name || name->empty()) {
        return {};
    }
    // The bound keeps the length within the 32-bit size ICU takes. A character cut in half at the
    // end becomes a replacement character and is dropped below.
    const std::string_view bounded = name->substr(0, maximumNameBytes);
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(bounded.data(), static_cast<std::int32_t>(bounded.size())));
    // Default case folding, never the Turkic one: the key must not depend on the user's language.
    text.foldCase(U_FOLD_CASE_DEFAULT);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) {
        return {};
    }
    const icu::UnicodeString decomposed = nfd->normalize(text, status);
    if (U_FAILURE(status)) {
        return {};
    }
    icu::UnicodeString kept;
    for (std::int32_t index = 0; index < decomposed.length();) {
        const UChar32 codePoint = decomposed.char32At(index);
        // A code point outside the basic plane takes two UTF-16 units, so the step depends on what
        // was read.
        index += U16_LENGTH(codePoint);
        // Combining marks are the diacritics the decomposition split off; replacement characters stand
        // for malformed bytes.
        if (codePoint != 0xFFFD && u_isalnum(codePoint)) {
            kept.append(u_tolower(codePoint));
        }
    }
    std::string result;
    kept.toUTF8String(result);
    return result;
}

std::string normalizedAddressText(std::string_view address) {
    std::string replaced(address);
    std::replace(replaced.begin(), replaced.end(), '-', ':');
    return asciiLowercased(trimmingWhitespace(replaced));
}

// The first matching phrase wins, so the longer phrases must be tested before the bare one they
// contain. The name is lower-cased but keeps its spaces and brackets, unlike a name key, because
// the phrases include them.
std::string symbolName(std::string_view deviceName, std::optional<std::uint32_t> minorClass) {
    const std::string_view bounded = deviceName.substr(0, maximumNameBytes);
    icu::UnicodeString lowered =
        icu::UnicodeString::fromUTF8(icu::StringPiece(bounded.data(), static_cast<std::int32_t>(bounded.size())));
    // The root locale: lower-casing must not depend on the user's language.
    lowered.toLower(icu::Locale::getRoot());
    std::string name;
    lowered.toUTF8String(name);
    const auto contains = [&name](std::string_view part) { return name.find(part) != std::string::npos; };
    if (contains("airpods max")) {
        return "airpodsmax";
    }
    if (contains("airpods pro")) {
        return "airpodspro";
    }
    if (contains("airpods 4") || contains("airpods (4")) {
        return "airpods.gen4";
    }
    if (contains("airpods")) {
        return "airpods.gen3";
    }
    if (contains("beats")) {
        return "beats.headphones";
    }
    // The class is consulted only when no phrase matched; an absent class equals neither number
    // and falls through to headphones.
    if (minorClass == 5U || minorClass == 7U) {
        return "hifispeaker.fill";
    }
    return "headphones";
}

std::set<std::string> baselineMatchKeys(const std::optional<std::string>& address,
                                        const std::optional<std::string>& name) {
    std::set<std::string> keys;
    if (address) {
        if (std::string normalized = normalizedAddressText(*address); !normalized.empty()) {
            keys.insert("address:" + normalized);
        }
    }
    // A name made only of punctuation has an empty key and adds nothing, so it cannot match other
    // such names.
    if (std::string key = nameKey(name); !key.empty()) {
        keys.insert("name:" + key);
    }
    return keys;
}

bool shouldRequestRemoteName(const std::optional<std::string>& name, const std::optional<std::string>& address) {
    // Usable means a non-empty name key: a device called "--" is still asked for its name.
    if (!nameKey(name).empty()) {
        return false;
    }
    return address && !trimmingWhitespace(*address).empty();
}

}  // namespace nimbrel
