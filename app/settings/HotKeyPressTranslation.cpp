/*
 * Translates Qt key presses into the key codes and modifier bits that the hot-key recorder works
 * with. hotKeyPress joins a table lookup of the key with a flag-by-flag translation of the
 * modifiers, and isModifierKey is a separate test on the key alone. Everything is computed from
 * constant tables, without shared state.
 */
#include "app/settings/HotKeyPressTranslation.h"

#include <algorithm>
#include <array>

#include "core/settings/HotKeyFormatting.h"

namespace nimbrel {

namespace {

// Several Qt keys may share one code: Return and Enter are both 36, and Qt reports Shift+Tab as
// Backtab, which must give Tab's 48. Escape's 53 has to equal HotkeyRecorderModel::escapeKeyCode,
// or Escape would no longer cancel.
struct CodeOfKey {
    int qtKey;
    std::uint32_t keyCode;
};

// The named keys, the function keys and the editing keys, then the shifted digits of a US layout.
constexpr std::array<CodeOfKey, 42> namedKeyCodes{{
    {Qt::Key_Space, 49},     {Qt::Key_Return, 36},      {Qt::Key_Enter, 36},      {Qt::Key_Escape, 53},
    {Qt::Key_Tab, 48},       {Qt::Key_Backtab, 48},     {Qt::Key_Up, 126},        {Qt::Key_Down, 125},
    {Qt::Key_Left, 123},     {Qt::Key_Right, 124},      {Qt::Key_Backspace, 51},  {Qt::Key_Delete, 117},
    {Qt::Key_Home, 115},     {Qt::Key_End, 119},        {Qt::Key_PageUp, 116},    {Qt::Key_PageDown, 121},
    {Qt::Key_F1, 122},       {Qt::Key_F2, 120},         {Qt::Key_F3, 99},         {Qt::Key_F4, 118},
    {Qt::Key_F5, 96},        {Qt::Key_F6, 97},          {Qt::Key_F7, 98},         {Qt::Key_F8, 100},
    {Qt::Key_F9, 101},       {Qt::Key_F10, 109},        {Qt::Key_F11, 103},       {Qt::Key_F12, 111},
    {Qt::Key_Exclam, 18},    {Qt::Key_At, 19},          {Qt::Key_NumberSign, 20}, {Qt::Key_Dollar, 21},
    {Qt::Key_Percent, 23},   {Qt::Key_AsciiCircum, 22}, {Qt::Key_Ampersand, 26},  {Qt::Key_Asterisk, 28},
    {Qt::Key_ParenLeft, 25}, {Qt::Key_ParenRight, 29},  {Qt::Key_Minus, 27},      {Qt::Key_Equal, 24},
    {Qt::Key_Comma, 43},     {Qt::Key_Period, 47},
}};

// The letters A to Z and the digits 0 to 9 in order.
constexpr std::array<std::uint32_t, 26> letterKeyCodes{0,  11, 8,  2,  14, 3, 5,  4,  34, 38, 40, 37, 46,
                                                       45, 31, 35, 12, 15, 1, 17, 32, 9,  13, 7,  16, 6};
// Indexed by the digit, and the codes do not rise in step with it: 5 is 23 but 6 is 22.
constexpr std::array<std::uint32_t, 10> digitKeyCodes{29, 18, 19, 20, 21, 23, 22, 26, 28, 25};

// Qt numbers A to Z and 0 to 9 consecutively, so the distance from the first one is the index: C
// gives 2 and thus code 8.
std::optional<std::uint32_t> keyCodeOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return letterKeyCodes[static_cast<std::size_t>(qtKey - Qt::Key_A)];
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return digitKeyCodes[static_cast<std::size_t>(qtKey - Qt::Key_0)];
    const auto entry = std::find_if(namedKeyCodes.begin(), namedKeyCodes.end(),
                                    [qtKey](const CodeOfKey& row) { return row.qtKey == qtKey; });
    // A missing key needs its own result, since 0 is a real code, that of A.
    if (entry == namedKeyCodes.end()) return std::nullopt;
    return entry->keyCode;
}

}  // namespace

// Shift stays in the mask even when the key is mapped back to its unshifted one: Ctrl+Shift+3
// arrives as the number sign on a US layout and gives code 20, the same as a plain 3, with the
// control and shift bits.
HotKeyPress hotKeyPress(int qtKey, Qt::KeyboardModifiers modifiers) {
    std::uint32_t mask = 0;
    if (modifiers.testFlag(Qt::ControlModifier)) mask |= HotKeyModifier::control;
    if (modifiers.testFlag(Qt::AltModifier)) mask |= HotKeyModifier::alt;
    if (modifiers.testFlag(Qt::ShiftModifier)) mask |= HotKeyModifier::shift;
    if (modifiers.testFlag(Qt::MetaModifier)) mask |= HotKeyModifier::super;
    return {keyCodeOf(qtKey), mask};
}

// These keys have no code in the tables above. Passed on to the recorder as a press, one of them
// would end the recording with a registration error before the real key arrives.
bool isModifierKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

}  // namespace nimbrel
