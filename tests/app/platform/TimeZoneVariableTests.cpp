// The zone file the C library would read first, checked before anything asks for the local time: a named pipe
// (whose reader waits for a writer), or a file larger than any zone file, never reaches it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/clock/TimeZoneVariable.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::ScratchFolder;

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void put(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

// `TZ` and `TZDIR` are set by hand and put back as they were: the C library must not read a pipe they name, as
// `TimeZoneOverride`'s tzset would.
class TimeZoneVariableTest : public ::testing::Test {
protected:
    void TearDown() override {
        put("TZ", tzBefore);
        put("TZDIR", tzdirBefore);
    }
    void name(const std::optional<std::string>& tz, const std::optional<std::string>& tzdir) {
        put("TZ", tz);
        put("TZDIR", tzdir);
    }

    void SetUp() override {
        ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
        testing_support::writeFile(folder / "large", "");
        std::filesystem::resize_file(folder / "large", TimeZoneNameResolver::maximumZoneFileSize + 1);
        std::filesystem::copy_file(TimeZoneNameResolver::zoneFolder + std::string("/Europe/Berlin"), folder / "zone");
    }

    const std::optional<std::string> tzBefore = variable("TZ");
    const std::optional<std::string> tzdirBefore = variable("TZDIR");
    const ScratchFolder folder;
    testing_support::LogCapture log;
};

TEST_F(TimeZoneVariableTest, APipeOrALargeFileTurnsTZToUTCAndIsLogged) {
    for (const char* file : {"pipe", "large"}) {
        SCOPED_TRACE(file);
        name(":" + (folder / file).string(), folder.path().string());
        log.clear();
        TimeZoneVariable::settle();
        EXPECT_EQ(variable("TZ"), "UTC");
        EXPECT_EQ(variable("TZDIR"), std::nullopt);
        ASSERT_EQ(log.lines().size(), 1U);
        EXPECT_NE(log.lines()[0].message.find("the program counts in UTC"), std::string::npos)
            << log.lines()[0].message;
    }
}

// The same for the local zone file, without `TZ`.
TEST_F(TimeZoneVariableTest, ALocalZoneFileThatIsAPipeTurnsTZToUTC) {
    name(std::nullopt, std::nullopt);
    TimeZoneVariable::settle(TimeZoneNameResolver(folder / "pipe"));
    EXPECT_EQ(variable("TZ"), "UTC");
    ASSERT_EQ(log.lines().size(), 1U);
    EXPECT_NE(log.lines()[0].message.find("the local zone file"), std::string::npos) << log.lines()[0].message;
}

// A zone file, a missing one (which the C library does not read either) and a rule stay as they are.
TEST_F(TimeZoneVariableTest, AZoneFileAMissingOneOrARuleStay) {
    for (const std::string& tz :
         {":" + (folder / "zone").string(), (folder / "missing").string(), std::string("CET-1CEST,M3.5.0,M10.5.0/3")}) {
        name(tz, folder.path().string());
        TimeZoneVariable::settle();
        EXPECT_EQ(variable("TZ"), tz);
        EXPECT_EQ(variable("TZDIR"), folder.path().string());
    }
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace nimbrel
