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

// The keys with a name of their own, by the key codes a HotKeySpec stores.
constexpr std::array<NamedKey, 44> namedKeys{{
    {49, "Space"}, {36, "↩"}, {53, "⎋"}, {48, "⇥"}, {126, "↑"}, {125, "↓"}, {123, "←"}, {124, "→"}, {0, "A"},
    {11, "B"},     {8, "C"},  {2, "D"},  {14, "E"}, {3, "F"},   {5, "G"},   {4, "H"},   {34, "I"},  {38, "J"},
    {40, "K"},     {37, "L"}, {46, "M"}, {45, "N"}, {31, "O"},  {35, "P"},  {12, "Q"},  {15, "R"},  {1, "S"},
    {17, "T"},     {32, "U"}, {9, "V"},  {13, "W"}, {7, "X"},   {16, "Y"},  {6, "Z"},   {29, "0"},  {18, "1"},
    {19, "2"},     {20, "3"}, {21, "4"}, {23, "5"}, {22, "6"},  {26, "7"},  {28, "8"},  {25, "9"},
}};

struct ModifierSymbol {
    std::uint32_t bit;
    std::string_view symbol;
};

constexpr std::array<ModifierSymbol, 4> modifierSymbols{{
    {HotKeyModifier::control, "⌃"},
    {HotKeyModifier::option, "⌥"},
    {HotKeyModifier::shift, "⇧"},
    {HotKeyModifier::command, "⌘"},
}};

}  // namespace

std::string HotKeyFormatting::keyName(std::uint32_t keyCode) {
    const auto key = std::find_if(namedKeys.begin(), namedKeys.end(),
                                  [keyCode](const NamedKey& candidate) { return candidate.keyCode == keyCode; });
    if (key == namedKeys.end()) {
        return "key " + std::to_string(keyCode);
    }
    return std::string(key->name);
}

std::string HotKeyFormatting::display(const HotKeySpec& spec) {
    std::string text;
    for (const ModifierSymbol& modifier : modifierSymbols) {
        if ((spec.carbonModifiers & modifier.bit) != 0) {
            text += modifier.symbol;
        }
    }
    return text + keyName(spec.keyCode);
}

}  // namespace nimbrel
