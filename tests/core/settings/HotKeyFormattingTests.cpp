#include <gtest/gtest.h>

#include "core/settings/HotKeyFormatting.h"

namespace nimbrel {
namespace {

TEST(HotKeyFormatting, NamesKeysAndModifiersInTheirFixedOrder) {
    EXPECT_EQ(HotKeyFormatting::keyName(49), "Space");
    EXPECT_EQ(HotKeyFormatting::keyName(126), "↑");
    EXPECT_EQ(HotKeyFormatting::keyName(25), "9");
    EXPECT_EQ(HotKeyFormatting::keyName(122), "key 122");
    EXPECT_EQ(HotKeyFormatting::display(HotKeySpec::defaultToggleIsland()), "⌥Space");
    EXPECT_EQ(HotKeyFormatting::display({0, 0x1b00}), "⌃⌥⇧⌘A");
    EXPECT_EQ(HotKeyFormatting::display({40, 0x300}), "⇧⌘K");
}

}  // namespace
}  // namespace nimbrel
