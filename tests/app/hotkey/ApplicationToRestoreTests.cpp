/*
 * Checks that the application to restore is the last one noted other than the program itself, that
 * noting none clears it, and that take() hands it out once and leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/hotkey/ApplicationToRestore.h"

namespace nimbrel {
namespace {

TEST(ApplicationToRestoreTests, RemembersTheApplicationInFrontButNeverTheProgramItself) {
    ApplicationToRestore memory("Nimbrel");
    memory.noteHotKey("Firefox");
    memory.noteHotKey("Nimbrel");
    EXPECT_EQ(memory.take(), std::optional<std::string>("Firefox"));
    EXPECT_EQ(memory.take(), std::nullopt);
}

TEST(ApplicationToRestoreTests, NothingInFrontForgetsTheApplicationBefore) {
    ApplicationToRestore memory("Nimbrel");
    memory.noteHotKey("Firefox");
    memory.noteHotKey(std::nullopt);
    EXPECT_EQ(memory.take(), std::nullopt);
}

}  // namespace
}  // namespace nimbrel
