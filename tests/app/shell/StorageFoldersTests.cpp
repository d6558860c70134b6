/*
 * Checks where the folders of a person's run and of a simulated run resolve to, with the XDG homes
 * pointed into a temporary folder. The body runs in a process of its own, so the changed
 * environment does not reach other tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <QTemporaryDir>

#include "app/shell/StorageFolders.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// In a process whose XDG base folders lie in a home of the test's own.
TEST(StorageFolders, ThePersonsAreNimbrelInTheConfigAndStateHomesAndASimulatedRunsAreInsideThem) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::string folder = home.path().toStdString();
    // True where the checks have been left to the other process; the one with these variables set
    // goes on below.
    if (testing_support::ranInItsOwnProcess({{"XDG_CONFIG_HOME", folder + "/config"},
                                             {"XDG_STATE_HOME", folder + "/state"},
                                             {"XDG_DATA_HOME", folder + "/share"}})) {
        return;
    }
    testing_support::qtApplication();
    // Taken from the environment rather than from `home`, because the process running the checks
    // has made another temporary folder of its own above.
    const std::filesystem::path root = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")).parent_path();
    const StorageFolders person = StorageFolders::person();
    const StorageFolders simulated = StorageFolders::simulatedRun();

    EXPECT_EQ(person.config, root / "config" / "Nimbrel");
    EXPECT_EQ(person.state, root / "state" / "Nimbrel");
    EXPECT_EQ(person.earlierFolders, std::vector{root / "share" / "Nimbrel"});
    EXPECT_EQ(person.earlierConfigDefaults, root / "config" / "Nimbrel" / "defaults.conf");
    EXPECT_EQ(simulated.config, person.config / "Simulated");
    EXPECT_EQ(simulated.state, person.state / "Simulated");
    // The order counts: the simulated run's own earlier folder comes before the person's.
    EXPECT_EQ(simulated.earlierFolders,
              (std::vector{root / "share" / "Nimbrel" / "Simulated", root / "share" / "Nimbrel"}));
    EXPECT_EQ(simulated.earlierConfigDefaults, std::nullopt) << "the config folder's defaults are the person's";
    EXPECT_TRUE(QDir(QString::fromStdString(root.string())).isEmpty()) << "resolving creates nothing";
}

}  // namespace
}  // namespace nimbrel
