/*
 * Loads a scenario through LocalFileSystemClient: a valid file gives its steps, while a malformed,
 * absent or unreadable one ends in a SimulatedScenarioError whose whole text is compared. The
 * tests use one path in a scratch folder and rewrite or remove the file there between checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/files/LocalFileSystemClient.h"
#include "platform/simulated/SimulatedScenarioError.h"
#include "platform/simulated/SimulatedScenarioFile.h"
#include "tests/support/HostileStandIns.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

class SimulatedScenarioFileTest : public ::testing::Test {
protected:
    // The message of the error that loading the scenario file throws, or "loaded".
    std::string loadMessage() const {
        try {
            SimulatedScenarioFile::load(files, file);
            return "loaded";
        } catch (const SimulatedScenarioError& error) {
            return error.what();
        }
    }

    // Members are initialised in declaration order, so folder must stay above file, whose path is
    // built from it.
    testing_support::ScratchFolder folder;
    LocalFileSystemClient files;
    std::filesystem::path file = folder / "scenario.json";
};

TEST_F(SimulatedScenarioFileTest, LoadsAFileAndSaysWhyOneCannotBeLoaded) {
    testing_support::writeFile(file, R"([{"at": 1.5, "set": {"frontmostApplication": "org.gnome.Music"}}])");
    EXPECT_EQ(SimulatedScenarioFile::load(files, file).steps().size(), 1u);

    // Valid JSON whose one element is a number, so it is the check of the step that fails; the
    // message counts steps from 1.
    testing_support::writeFile(file, "[3]");
    EXPECT_EQ(loadMessage(), "step 1: is not an object");

    std::filesystem::remove(file);
    EXPECT_EQ(loadMessage(), "no scenario file " + file.string());
}

TEST_F(SimulatedScenarioFileTest, RefusesAtOnceWhatIsNotARegularFileOfBoundedSize) {
    for (const auto& standIn : testing_support::hostileStandIns()) {
        standIn.place(file);
        EXPECT_EQ(loadMessage(), "cannot read scenario file " + file.string() +
                                     " (it must be a readable regular file of at most 16 MiB)")
            << standIn.name;
        std::filesystem::remove(file);
    }
}

}  // namespace
}  // namespace nimbrel
