/*
 * Turns a stored key code and modifier mask into text. Both name lookups rest on one table:
 * keyName() falls back to the bare code when the table has no entry, while shownName() gives
 * nothing, so a caller can tell a presentable hot key from one known only by number.
 */
#include "core/settings/HotKeyFormatting.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace nimbrel {

namespace {

struct NamedKey {
    std::uint32_t keyCode;
    std::string_view name;
};

// The keys with a name of their own, by the key codes a HotKeyCombination stores.
constexpr std::array<NamedKey, 44> namedKeys{{
    {49, "Space"}, {36, "Return"}, {53, "Esc"}, {48, "Tab"}, {126, "Up"}, {125, "Down"}, {123, "Left"}, {124, "Right"},
    {0, "A"},      {11, "B"},      {8, "C"},    {2, "D"},    {14, "E"},   {3, "F"},      {5, "G"},      {4, "H"},
    {34, "I"},     {38, "J"},      {40, "K"},   {37, "L"},   {46, "M"},   {45, "N"},     {31, "O"},     {35, "P"},
    {12, "Q"},     {15, "R"},      {1, "S"},    {17, "T"},   {32, "U"},   {9, "V"},      {13, "W"},     {7, "X"},
    {16, "Y"},     {6, "Z"},       {29, "0"},   {18, "1"},   {19, "2"},   {20, "3"},     {21, "4"},     {23, "5"},
    {22, "6"},     {26, "7"},      {28, "8"},   {25, "9"},
}};

struct ModifierName {
    std::uint32_t bit;
    std::string_view name;
};

// The order of the rows is the order of the modifiers in the text, whatever the values of their
// bits.
constexpr std::array<ModifierName, 4> modifierNames{{
    {HotKeyModifier::control, "Ctrl"},
    {HotKeyModifier::alt, "Alt"},
    {HotKeyModifier::shift, "Shift"},
    {HotKeyModifier::super, "Super"},
}};

}  // namespace

std::optional<std::string_view> HotKeyFormatting::knownKeyName(std::uint32_t keyCode) {
    // Code 0 is a real key, "A", so a miss has to be told by the end of the table and not by a
    // zero.
    const auto key = std::find_if(namedKeys.begin(), namedKeys.end(),
                                  [keyCode](const NamedKey& candidate) { return candidate.keyCode == keyCode; });
    if (key == namedKeys.end()) {
        return std::nullopt;
    }
    return key->name;
}

std::string HotKeyFormatting::keyName(std::uint32_t keyCode) {
    const std::optional<std::string_view> name = knownKeyName(keyCode);
    return name ? std::string(*name) : "key " + std::to_string(keyCode);
}

std::string HotKeyFormatting::display(const HotKeyCombination& combination) {
    std::string text;
    for (const ModifierName& modifier : modifierNames) {
        // The default hot key has the mask 0x1100, which is 0x1000 and 0x100, and key code 49, so
        // it reads "Ctrl+Super+Space". Bits without a row in the table are left out of the text.
        if ((combination.modifiers & modifier.bit) != 0) {
            text += modifier.name;
            text += '+';
        }
    }
    return text + keyName(combination.keyCode);
}

std::optional<std::string> HotKeyFormatting::shownName(const HotKeyCombination& combination) {
    // Checked first because display() would otherwise end in a text such as "key 200".
    if (!knownKeyName(combination.keyCode)) {
        return std::nullopt;
    }
    return display(combination);
}

}  // namespace nimbrel
