/*
 * Checks that a library which does not load is passed over for the next, and that an unknown
 * function resolves to null.
 */
#include "platform/LoadedLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace nimbrel {
namespace {

// libm is on every machine the program runs on, and its functions answer without side effects.
TEST(LoadedLibraryTest, OpensTheFirstLibraryThatLoadsAndResolvesItsFunctionsByName) {
    std::string error;
    const auto library = LoadedLibrary::open({"libnimbrel-no-such-library.so.1", "libm.so.6"}, error);
    ASSERT_TRUE(library.has_value()) << error;
    EXPECT_EQ(library->soname(), "libm.so.6");
    // The signature is the caller's word: a lookup by name cannot check it, so it has to match the
    // library's sqrt.
    const auto squareRoot = library->resolve<double(double)>("sqrt");
    ASSERT_NE(squareRoot, nullptr);
    EXPECT_DOUBLE_EQ(squareRoot(16.0), 4.0);
    EXPECT_EQ(library->resolve<double(double)>("nimbrel_no_such_function"), nullptr);
}

TEST(LoadedLibraryTest, SaysWhyWhenNoneOfTheLibrariesLoads) {
    std::string error;
    EXPECT_FALSE(LoadedLibrary::open({"libnimbrel-no-such-library.so.1", "libnimbrel-nor-this.so.2"}, error));
    // Both names must appear, so the reasons are gathered and not overwritten by the last one.
    EXPECT_NE(error.find("libnimbrel-no-such-library.so.1"), std::string::npos) << error;
    EXPECT_NE(error.find("libnimbrel-nor-this.so.2"), std::string::npos) << error;
}

}  // namespace
}  // namespace nimbrel
