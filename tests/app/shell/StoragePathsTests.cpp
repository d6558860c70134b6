#include <gtest/gtest.h>

#include <fstream>

#include <QTemporaryDir>

#include "app/shell/StoragePaths.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

TEST(StoragePaths, TheApplicationFolderIsNimbrelInTheDataHomeAndIsCreatedOnRequest) {
    testing_support::qtApplication();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::filesystem::path root = home.path().toStdString();
    qputenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8());
    const auto folder = StoragePaths::applicationSupportDirectory();
    const auto simulatedRuns = StoragePaths::simulatedRunDirectory();
    qunsetenv("XDG_DATA_HOME");

    EXPECT_EQ(folder, root / "share" / "Nimbrel");
    EXPECT_EQ(simulatedRuns, folder / "Simulated");
    EXPECT_FALSE(std::filesystem::exists(folder)) << "resolving does not create";
    EXPECT_TRUE(StoragePaths::ensureDirectoryExists(folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(StoragePaths::ensureDirectoryExists(folder)) << "an existing folder is success";

    std::ofstream(root / "file") << "x";
    EXPECT_FALSE(StoragePaths::ensureDirectoryExists(root / "file"));
    EXPECT_FALSE(StoragePaths::ensureDirectoryExists(root / "file" / "below"));
}

}  // namespace
}  // namespace nimbrel
