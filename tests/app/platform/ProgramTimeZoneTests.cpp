// The zone the program names days and hours in, for each way `TZ` (and `TZDIR`) can name one, against the C library's
// local time under the same `TZ` (the reference the program's zone stands in for), in winter and in
// summer; and the name of the zone the local zone file stands for when `TZ` is not set.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QDateTime>

#include "platform/clock/ProgramTimeZone.h"
#include "platform/clock/TimeZoneNameResolver.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TimeZoneOverride.h"

namespace nimbrel {
namespace {

using testing_support::ScratchFolder;
using testing_support::TimeZoneOverride;

const std::filesystem::path zoneFolder = TimeZoneNameResolver::zoneFolder;
// 2030-01-15 and 2030-07-15 at noon UTC.
constexpr std::time_t winter = 1'894'708'800;
constexpr std::time_t summer = 1'910'347'200;

// The offset from UTC at `instant`, in seconds: of the C library's local time, of the program's ICU zone
// and of its Qt zone.
struct Offsets {
    long reference = 0;
    long icu = 0;
    long qt = 0;
};

Offsets offsetsAt(std::time_t instant) {
    Offsets offsets;
    tzset();
    std::tm local{};
    localtime_r(&instant, &local);
    offsets.reference = local.tm_gmtoff;
    int32_t raw = 0;
    int32_t daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    programTimeZone()->getOffset(static_cast<UDate>(instant) * 1000, false, raw, daylight, status);
    offsets.icu = U_SUCCESS(status) ? (raw + daylight) / 1000 : -1;
    offsets.qt = programQtTimeZone().offsetFromUtc(QDateTime::fromSecsSinceEpoch(instant));
    return offsets;
}

struct ZoneCase {
    const char* name;
    // `TZ`; "{}" stands for the scratch folder of `NamedZoneTest`.
    std::string tz;
    // The program's zone; any that counts as the C library does where empty.
    std::string zone;
    // `TZDIR`, the folder of the zone files that `TZ` names, where not empty.
    std::string tzdir{};
};
using testing_support::PrintTo;

class NamedZoneTest : public ::testing::TestWithParam<ZoneCase> {
protected:
    // "link" leads on to "zone", which leads into the zone folder; "copy" holds a zone file's bytes;
    // "stray" holds bytes no zone file holds. The folder "zones" holds zone files of its own, under a name
    // the zone folder has not ("Home", Tokyo's) and under one it has for another zone ("Europe/Berlin",
    // New York's).
    static void SetUpTestSuite() {
        folder = new ScratchFolder;
        std::filesystem::create_directories(*folder / "zones/Europe");
        std::filesystem::copy_file(zoneFolder / "Asia/Tokyo", *folder / "zones/Home");
        std::filesystem::copy_file(zoneFolder / "America/New_York", *folder / "zones/Europe/Berlin");
        std::filesystem::create_symlink("zone", *folder / "link");
        std::filesystem::create_symlink(zoneFolder / "Pacific/Auckland", *folder / "zone");
        std::filesystem::copy_file(zoneFolder / "Europe/Berlin", *folder / "copy");
        testing_support::writeFile(*folder / "stray", "TZif, but no zone");
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    static std::string withFolder(std::string text) {
        if (const auto at = text.find("{}"); at != std::string::npos) text.replace(at, 2, folder->path().string());
        return text;
    }

    static inline ScratchFolder* folder = nullptr;
};

TEST_P(NamedZoneTest, CountsDaysAndHoursAsTheCLibraryDoes) {
    const std::string tzdir = withFolder(GetParam().tzdir);
    const TimeZoneOverride named(withFolder(GetParam().tz).c_str(), tzdir.empty() ? nullptr : tzdir.c_str());
    if (!GetParam().zone.empty()) {
        EXPECT_EQ(programTimeZoneID(), GetParam().zone);
    }
    for (const std::time_t instant : {winter, summer}) {
        SCOPED_TRACE(instant == winter ? "winter" : "summer");
        const Offsets offsets = offsetsAt(instant);
        EXPECT_EQ(offsets.icu, offsets.reference);
        EXPECT_EQ(offsets.qt, offsets.reference);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FormsOfTZ, NamedZoneTest,
    ::testing::Values(ZoneCase{"Name", "Europe/Berlin", "Europe/Berlin"},
                      ZoneCase{"NameAfterAColon", ":Europe/Berlin", "Europe/Berlin"},
                      ZoneCase{"LinkInTheZoneFolder", "US/Eastern", ""},
                      ZoneCase{"PathUpAndBackIntoTheZoneFolder", ":../zoneinfo/Asia/Kolkata", "Asia/Kolkata"},
                      ZoneCase{"AbsolutePath", "/usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin"},
                      ZoneCase{"AbsolutePathAfterAColon", ":/usr/share/zoneinfo/America/New_York", "America/New_York"},
                      ZoneCase{"LocalZoneFile", ":/etc/localtime", ""},
                      ZoneCase{"ChainOfLinksOutsideTheZoneFolder", ":{}/link", "Pacific/Auckland"},
                      ZoneCase{"CopyOfAZoneFile", "{}/copy", "Europe/Berlin"},
                      ZoneCase{"FileOfNoZone", "{}/stray", "Etc/UTC"}, ZoneCase{"ZoneRuleOfTheDatabase", "EST5EDT", ""},
                      ZoneCase{"ZoneRuleWithoutDaylightSaving", "JST-9", "Etc/GMT-9"},
                      ZoneCase{"NameOfNothing", "Nowhere/Atlantis", "Etc/UTC"}, ZoneCase{"Folder", "Europe", "Etc/UTC"},
                      ZoneCase{"Empty", "", "Etc/UTC"},
                      ZoneCase{"NameInTheFolderOfTZDIR", "Home", "Asia/Tokyo", "{}/zones"},
                      ZoneCase{"NameOfAnotherZoneInTheFolderOfTZDIR", ":Europe/Berlin", "", "{}/zones"},
                      ZoneCase{"AbsolutePathWithTZDIR", "/usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin",
                               "{}/zones"}),
    testing_support::CaseName{});

// A zone rule with daylight saving time names no zone of the database: the program counts at the C
// library's present offset, and says so once.
TEST(ProgramTimeZoneTest, ARuleOfNoZoneCountsAtThePresentOffsetAndIsLoggedOnce) {
    const TimeZoneOverride rule("CET-1CEST,M3.5.0,M10.5.0/3");
    const testing_support::LogCapture log;
    const Offsets now = offsetsAt(std::time(nullptr));
    EXPECT_EQ(now.icu, now.reference);
    EXPECT_EQ(now.qt, now.reference);
    ASSERT_EQ(log.lines.size(), 1U);
    EXPECT_NE(log.lines[0].message.find(
                  "names no zone of the time-zone database; days are counted in the fixed zone Etc/GMT-"),
              std::string::npos)
        << log.lines[0].message;
}

// Without `TZ`, the local zone file: a link (through other links) into the zone folder, or a copy of one
// of its files; neither a file that is not regular nor a missing one is read.
TEST(TimeZoneNameResolverTest, NamesTheZoneOfTheLocalZoneFileByItsLinksOrItsBytes) {
    const ScratchFolder folder;
    const std::filesystem::path localZone = folder / "localtime";
    const TimeZoneNameResolver resolver(localZone);
    using Resolution = TimeZoneNameResolver::Resolution;
    EXPECT_EQ(resolver.resolve(nullptr), (Resolution{.name = std::nullopt, .file = localZone, .byContent = false}));

    std::filesystem::create_symlink(folder / "chosen", localZone);
    std::filesystem::create_symlink(zoneFolder / "posix/Asia/Tokyo", folder / "chosen");
    EXPECT_EQ(resolver.resolve(nullptr), (Resolution{.name = "Asia/Tokyo", .file = localZone, .byContent = false}));

    std::filesystem::remove(localZone);
    std::filesystem::copy_file(zoneFolder / "America/Sao_Paulo", localZone);
    EXPECT_EQ(resolver.resolve(nullptr),
              (Resolution{.name = "America/Sao_Paulo", .file = localZone, .byContent = true}));
    // Another copy in its place is looked at anew.
    std::filesystem::remove(localZone);
    std::filesystem::copy_file(zoneFolder / "Europe/Berlin", localZone);
    EXPECT_EQ(resolver.resolve(nullptr), (Resolution{.name = "Europe/Berlin", .file = localZone, .byContent = true}));

    std::filesystem::remove(localZone);
    ASSERT_EQ(mkfifo(localZone.c_str(), 0600), 0);
    EXPECT_EQ(resolver.resolve(nullptr), (Resolution{.name = std::nullopt, .file = localZone, .byContent = false}));
}

}  // namespace
}  // namespace nimbrel
