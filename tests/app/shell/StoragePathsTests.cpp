/*
 * Checks that the application folder and the simulated runs' folder inside it follow the XDG data
 * home, and that asking for them makes no folder.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/shell/StoragePaths.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

TEST(StoragePaths, TheApplicationFolderIsNimbrelInTheDataHome) {
    testing_support::qtApplication();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::filesystem::path root = home.path().toStdString();
    qputenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8());
    const auto folder = StoragePaths::applicationSupportDirectory();
    const auto simulatedRuns = StoragePaths::simulatedRunDirectory();
    // Unset before the checks, so the override covers just the two calls above.
    qunsetenv("XDG_DATA_HOME");

    EXPECT_EQ(folder, root / "share" / "Nimbrel");
    EXPECT_EQ(simulatedRuns, folder / "Simulated");
    EXPECT_FALSE(std::filesystem::exists(folder)) << "resolving does not create";
}

}  // namespace
}  // namespace nimbrel
