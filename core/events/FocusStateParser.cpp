/*
 * Works out which Focus mode is on from the bytes of two JSON documents. The assertions document
 * is searched depth first for a mode identifier, keywords in that identifier give the kind, and
 * only the custom kind leads to a second search, in the configurations document, for a name and
 * symbol. The search helpers return pointers into the parsed tree, so each caller keeps its
 * document alive and copies out what it returns. No state is kept between calls.
 */
#include "core/events/FocusStateParser.h"

#include <array>
#include <utility>

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <nlohmann/json.hpp>

#include "core/events/WhitespaceTrimming.h"
#include "core/json/UntrustedJSON.h"
#include "core/text/CanonicalText.h"

namespace nimbrel::FocusStateParser {
namespace {

using nlohmann::json;
using FocusKind = FocusContent::Kind;

constexpr std::string_view assertedModeKey = "assertionDetailsModeIdentifier";

// A store document: JSON whose top level is an object or an array.
std::optional<json> parseDocument(std::string_view bytes) {
    auto document = parseUntrustedJSON(bytes);
    // A bare scalar such as 42 is valid JSON but is refused here, so resolve reports it as
    // unreadable, whereas an empty object {} passes and ends up inactive.
    if (!document || !(document->is_object() || document->is_array())) {
        return std::nullopt;
    }
    return document;
}

// Null when the key is missing or its value is not a string. The pointer refers into the object
// and lasts only as long as the document does.
const std::string* stringMember(const json& object, std::string_view key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? &found->get_ref<const std::string&>() : nullptr;
}

// Depth first: an object's own non-empty string under `key` wins over anything nested in it.
const std::string* firstString(std::string_view key, const json& value) {
    if (value.is_object()) {
        // An empty string does not end the search: the children are still visited, so a nested
        // non-empty identifier is found behind an empty outer one.
        if (const auto* own = stringMember(value, key); own && !own->empty()) {
            return own;
        }
    }
    if (value.is_object() || value.is_array()) {
        // nlohmann::json keeps object members sorted by key, so "first" among siblings means key
        // order, not the order in the bytes; array elements keep their order.
        for (const auto& child : value) {
            if (const auto* found = firstString(key, child)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Depth first: the first object that passes `test`; the members of a passing object are not searched.
template <typename Test>
const json* firstDictionary(const Test& test, const json& value) {
    if (value.is_object() && test(value)) {
        return &value;
    }
    if (value.is_object() || value.is_array()) {
        for (const auto& child : value) {
            if (const auto* found = firstDictionary(test, child)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Either key is enough: an object whose "modeIdentifier" names another mode still passes if its
// "identifier" matches.
bool describesMode(const json& object, std::string_view identifier) {
    for (const auto key : {"modeIdentifier", "identifier"}) {
        if (const auto* value = stringMember(object, key); value && canonicallyEqual(*value, identifier)) {
            return true;
        }
    }
    return false;
}

std::string lowerCased(std::string_view text) {
    std::string result;
    icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

// Keyword rules in the order they are tried; the first match decides.
struct KindRule {
    FocusKind kind;
    std::array<std::string_view, 2> keywords;  // an empty second keyword matches nothing
};
// Order matters because keywords overlap: an identifier ending in "workout" also contains "work",
// so the fitness rule has to stand before the work rule.
constexpr std::array<KindRule, 9> keywordRules = {{
    {FocusKind::reduceInterruptions, {"reduceinterruptions", "reduce-interruptions"}},
    {FocusKind::sleep, {"sleep", ""}},
    {FocusKind::driving, {"driving", ""}},
    {FocusKind::fitness, {"fitness", "workout"}},
    {FocusKind::mindfulness, {"mindfulness", "meditation"}},
    {FocusKind::gaming, {"gaming", "game"}},
    {FocusKind::reading, {"reading", ""}},
    {FocusKind::work, {"work", ""}},
    {FocusKind::personal, {"personal", ""}},
}};

}  // namespace

bool ActiveFocus::operator==(const ActiveFocus& other) const {
    return canonicallyEqual(identifier, other.identifier) && kind == other.kind &&
           canonicallyEqualOptional(customName, other.customName) &&
           canonicallyEqualOptional(customSymbolName, other.customSymbolName);
}

bool CustomConfiguration::operator==(const CustomConfiguration& other) const {
    return canonicallyEqual(name, other.name) && canonicallyEqualOptional(symbol, other.symbol);
}

FocusKind kind(std::string_view identifier) {
    const std::string lowered = lowerCased(identifier);
    // Tested before the keywords, so an identifier ending in ".default" is doNotDisturb even if it
    // also contains a word such as "sleep".
    if (lowered.ends_with(".default")) {
        return FocusKind::doNotDisturb;
    }
    for (const auto& rule : keywordRules) {
        for (const auto keyword : rule.keywords) {
            // Searching for an empty string succeeds at position 0, so without the emptiness test
            // the sleep rule would claim every identifier that reached it.
            if (!keyword.empty() && lowered.find(keyword) != std::string::npos) {
                return rule.kind;
            }
        }
    }
    return FocusKind::custom;
}

std::optional<std::string> activeIdentifier(std::string_view assertions) {
    const auto document = parseDocument(assertions);
    if (!document) {
        return std::nullopt;
    }
    if (const auto* identifier = firstString(assertedModeKey, *document)) {
        // Copies the string, since the pointer refers into the local document.
        return *identifier;
    }
    return std::nullopt;
}

std::optional<CustomConfiguration> customConfiguration(std::string_view identifier, std::string_view configurations) {
    const auto document = parseDocument(configurations);
    if (!document) {
        return std::nullopt;
    }
    // Only the first matching object is used. If it has no usable name the function gives up
    // instead of looking for a later match.
    const auto* mode =
        firstDictionary([identifier](const json& object) { return describesMode(object, identifier); }, *document);
    if (!mode) {
        return std::nullopt;
    }
    const auto* rawName = stringMember(*mode, "name");
    const std::string_view name = rawName ? trimmingWhitespace(*rawName) : std::string_view();
    // A name made only of whitespace is empty after trimming and counts as no name.
    if (name.empty()) {
        return std::nullopt;
    }
    const auto* symbol = stringMember(*mode, "symbolImageName");
    // The fallback applies when "symbolImageName" is missing or not a string. An empty string
    // there still counts as found, so "symbolName" is not read and the symbol stays absent.
    if (!symbol) {
        symbol = stringMember(*mode, "symbolName");
    }
    CustomConfiguration result{std::string(name), std::nullopt};
    if (symbol && !symbol->empty()) {
        result.symbol = *symbol;
    }
    return result;
}

Resolution resolve(std::optional<std::string_view> assertions, std::optional<std::string_view> configurations) {
    if (!assertions) {
        return Resolution::unreadable();
    }
    const auto document = parseDocument(*assertions);
    if (!document) {
        return Resolution::unreadable();
    }
    const auto* identifier = firstString(assertedModeKey, *document);
    if (!identifier) {
        return Resolution::inactive();
    }
    ActiveFocus focus{*identifier, kind(*identifier), std::nullopt, std::nullopt};
    // Built-in kinds skip the configurations document, so it is not even parsed for them.
    if (focus.kind == FocusKind::custom && configurations) {
        if (auto custom = customConfiguration(*identifier, *configurations)) {
            focus.customName = std::move(custom->name);
            focus.customSymbolName = std::move(custom->symbol);
        }
    }
    return Resolution::active(std::move(focus));
}

std::optional<ActiveFocus> active(std::optional<std::string_view> assertions,
                                  std::optional<std::string_view> configurations) {
    // activeFocus() returns a reference into the temporary Resolution; returning by value copies
    // the mode out before that temporary is destroyed.
    return resolve(assertions, configurations).activeFocus();
}

}  // namespace nimbrel::FocusStateParser
