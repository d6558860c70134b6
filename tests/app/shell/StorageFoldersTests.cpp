#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/shell/StorageFolders.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

TEST(StorageFolders, ThePersonsAreNimbrelInTheConfigAndStateHomesAndASimulatedRunsAreInsideThem) {
    testing_support::qtApplication();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::filesystem::path root = home.path().toStdString();
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_STATE_HOME", (home.path() + "/state").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8());
    const StorageFolders person = StorageFolders::person();
    const StorageFolders simulated = StorageFolders::simulatedRun();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
        qunsetenv(variable);

    EXPECT_EQ(person.config, root / "config" / "Nimbrel");
    EXPECT_EQ(person.state, root / "state" / "Nimbrel");
    EXPECT_EQ(person.earlierFolders, std::vector{root / "share" / "Nimbrel"});
    EXPECT_EQ(person.earlierConfigDefaults, root / "config" / "Nimbrel" / "defaults.conf");
    EXPECT_EQ(simulated.config, person.config / "Simulated");
    EXPECT_EQ(simulated.state, person.state / "Simulated");
    EXPECT_EQ(simulated.earlierFolders,
              (std::vector{root / "share" / "Nimbrel" / "Simulated", root / "share" / "Nimbrel"}));
    EXPECT_EQ(simulated.earlierConfigDefaults, std::nullopt) << "the config folder's defaults are the person's";
    EXPECT_TRUE(QDir(home.path()).isEmpty()) << "resolving creates nothing";
}

}  // namespace
}  // namespace nimbrel
