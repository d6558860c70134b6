// The zone file the C library would read first, checked before anything asks for the local time: a named pipe
// (whose reader waits for a writer), or a file larger than any zone file, never reaches it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/clock/TimeZoneVariable.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::ScratchFolder;

class TimeZoneVariableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
        testing_support::writeFile(folder / "large", "");
        std::filesystem::resize_file(folder / "large", TimeZoneNameResolver::maximumZoneFileSize + 1);
        std::filesystem::copy_file(TimeZoneNameResolver::zoneFolder + std::string("/Europe/Berlin"), folder / "zone");
    }

    const ScratchFolder folder;
};

const TimeZoneVariables utc{.tz = "UTC", .tzdir = std::nullopt};

TEST_F(TimeZoneVariableTest, APipeOrALargeFileTurnsTZToUTCWithTheReason) {
    for (const char* file : {"pipe", "large"}) {
        SCOPED_TRACE(file);
        const TimeZoneVariable::Settlement settlement =
            TimeZoneVariable::settled({.tz = ":" + (folder / file).string(), .tzdir = folder.path().string()});
        EXPECT_EQ(settlement.variables, utc);
        EXPECT_TRUE(settlement.refusal.contains("the program counts in UTC")) << settlement.refusal.toStdString();
    }
}

// The same for the local zone file, without `TZ`.
TEST_F(TimeZoneVariableTest, ALocalZoneFileThatIsAPipeTurnsTZToUTC) {
    const TimeZoneVariable::Settlement settlement =
        TimeZoneVariable::settled({}, TimeZoneNameResolver(folder / "pipe"));
    EXPECT_EQ(settlement.variables, utc);
    EXPECT_TRUE(settlement.refusal.contains("the local zone file")) << settlement.refusal.toStdString();
}

// A zone file, a missing one (which the C library does not read either) and a rule stay as they are.
TEST_F(TimeZoneVariableTest, AZoneFileAMissingOneOrARuleStay) {
    for (const std::string& tz :
         {":" + (folder / "zone").string(), (folder / "missing").string(), std::string("CET-1CEST,M3.5.0,M10.5.0/3")}) {
        const TimeZoneVariables variables{.tz = tz, .tzdir = folder.path().string()};
        const TimeZoneVariable::Settlement settlement = TimeZoneVariable::settled(variables);
        EXPECT_EQ(settlement.variables, variables);
        EXPECT_TRUE(settlement.refusal.isEmpty()) << settlement.refusal.toStdString();
    }
}

}  // namespace
}  // namespace nimbrel
