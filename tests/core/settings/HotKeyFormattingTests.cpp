#include <gtest/gtest.h>

#include "core/settings/HotKeyFormatting.h"

namespace nimbrel {
namespace {

// Keys are written as Linux desktops write them: modifiers by name, joined by "+".
TEST(HotKeyFormatting, NamesKeysAndModifiersAsTheDesktopWritesThem) {
    EXPECT_EQ(HotKeyFormatting::keyName(49), "Space");
    EXPECT_EQ(HotKeyFormatting::keyName(36), "Return");
    EXPECT_EQ(HotKeyFormatting::keyName(53), "Esc");
    EXPECT_EQ(HotKeyFormatting::keyName(48), "Tab");
    EXPECT_EQ(HotKeyFormatting::keyName(126), "Up");
    EXPECT_EQ(HotKeyFormatting::keyName(123), "Left");
    EXPECT_EQ(HotKeyFormatting::keyName(25), "9");
    EXPECT_EQ(HotKeyFormatting::keyName(122), "key 122");
    EXPECT_EQ(HotKeyFormatting::knownKeyName(122), std::nullopt);
    EXPECT_EQ(HotKeyFormatting::display(HotKeyCombination::defaultToggleIsland()), "Ctrl+Super+Space");
    EXPECT_EQ(HotKeyFormatting::display({45, 0x1800}), "Ctrl+Alt+N");
    EXPECT_EQ(HotKeyFormatting::display({0, 0x1b00}), "Ctrl+Alt+Shift+Super+A");
    EXPECT_EQ(HotKeyFormatting::display({124, 0x300}), "Shift+Super+Right");
    EXPECT_EQ(HotKeyFormatting::display({122, 0}), "key 122");
}

// The tray menu and the welcome window name only keys with a name, in the settings' form.
TEST(HotKeyFormatting, OnlyKeysWithAShowableNameGetAShownNameInTheSettingsForm) {
    EXPECT_EQ(HotKeyFormatting::shownName({49, 0x1100}), "Ctrl+Super+Space");
    EXPECT_EQ(HotKeyFormatting::shownName({36, 0x1100}), "Ctrl+Super+Return");
    EXPECT_EQ(HotKeyFormatting::shownName({53, 0x800}), "Alt+Esc");
    EXPECT_EQ(HotKeyFormatting::shownName({125, 0x1000}), "Ctrl+Down");
    EXPECT_EQ(HotKeyFormatting::shownName({40, 0x300}), "Shift+Super+K");
    EXPECT_EQ(HotKeyFormatting::shownName({122, 0x800}), std::nullopt);
}

}  // namespace
}  // namespace nimbrel
