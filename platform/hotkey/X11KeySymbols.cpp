/*
 * Finds the key of the X server's keyboard for a key code in two steps: a fixed table gives the
 * key symbol, and a search of the server's keyboard map gives the keycode that carries it. The
 * first step needs no server; the second asks it at each call, so a changed layout is taken into
 * account.
 */
#include "platform/hotkey/X11KeySymbols.h"

#include <algorithm>
#include <array>

#include <xcb/xcb.h>

#include "platform/x11/X11Requests.h"

namespace nimbrel {

namespace {

struct KeySymbolOfCode {
    std::uint32_t keyCode;
    std::uint32_t symbol;
};

// Letters are their lower-case symbols, digits their characters: what a keyboard map lists first.
constexpr std::array<KeySymbolOfCode, 44> keySymbolsOfCodes{{
    {49, 0x0020}, {36, 0xff0d}, {53, 0xff1b}, {48, 0xff09}, {126, 0xff52}, {125, 0xff54}, {123, 0xff51}, {124, 0xff53},
    {0, 'a'},     {11, 'b'},    {8, 'c'},     {2, 'd'},     {14, 'e'},     {3, 'f'},      {5, 'g'},      {4, 'h'},
    {34, 'i'},    {38, 'j'},    {40, 'k'},    {37, 'l'},    {46, 'm'},     {45, 'n'},     {31, 'o'},     {35, 'p'},
    {12, 'q'},    {15, 'r'},    {1, 's'},     {17, 't'},    {32, 'u'},     {9, 'v'},      {13, 'w'},     {7, 'x'},
    {16, 'y'},    {6, 'z'},     {29, '0'},    {18, '1'},    {19, '2'},     {20, '3'},     {21, '4'},     {23, '5'},
    {22, '6'},    {26, '7'},    {28, '8'},    {25, '9'},
}};

}  // namespace

std::optional<std::uint32_t> x11KeySymbol(std::uint32_t keyCode) {
    const auto entry = std::find_if(keySymbolsOfCodes.begin(), keySymbolsOfCodes.end(),
                                    [keyCode](const KeySymbolOfCode& row) { return row.keyCode == keyCode; });
    // Absence has to be told apart from the codes themselves, since key code 0 is a real entry,
    // the letter a.
    if (entry == keySymbolsOfCodes.end()) {
        return std::nullopt;
    }
    return entry->symbol;
}

std::optional<std::uint8_t> x11KeycodeOf(xcb_connection_t* connection, std::uint32_t symbol) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const std::uint8_t first = setup->min_keycode;
    // Both ends count: keycodes 8 to 255 make 255 - 8 + 1 = 248, which still fits the byte the
    // request takes.
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - first + 1);
    const auto mapping =
        x11::replyTo(xcb_get_keyboard_mapping_reply, connection, xcb_get_keyboard_mapping(connection, first, count));
    // A width of zero would keep the loop below from advancing.
    if (!mapping || mapping->keysyms_per_keycode == 0) {
        return std::nullopt;
    }
    // The symbols lie inside the reply, so `mapping` must live until the search ends.
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int symbolCount = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    const int perKey = mapping->keysyms_per_keycode;
    // The map is one flat list with perKey symbols for each keycode in turn. With first = 8 and
    // perKey = 7, a match at index 210 is keycode 8 + 210 / 7 = 38. The bound admits whole rows
    // only, and the lowest matching keycode wins.
    for (int index = 0; index + perKey <= symbolCount; index += perKey) {
        if (symbols[index] == symbol) {
            return static_cast<std::uint8_t>(first + index / perKey);
        }
    }
    return std::nullopt;
}

}  // namespace nimbrel
