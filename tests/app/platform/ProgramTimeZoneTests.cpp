// The zone the program names days and hours in, for each way `TZ` (and `TZDIR`) or the local zone file can name
// one, against the C library's local time under the same `TZ` (the reference the program's zone stands in for,
// asked of a process run with it), in winter and in summer: ICU's zone, Qt's, and ICU's zone for Qt's, which the labels
// are written in; and the form the calendar store takes. Also the name of the zone the local zone file stands for.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QDateTime>

#include "platform/clock/ProgramTimeZoneReader.h"
#include "platform/clock/TimeZoneNameResolver.h"
#include "tests/support/CLibraryZone.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::ScratchFolder;

const std::filesystem::path zoneFolder = TimeZoneNameResolver::zoneFolder;
// 2030-01-15 and 2030-07-15 at noon UTC.
constexpr std::int64_t winter = 1'894'708'800;
constexpr std::int64_t summer = 1'910'347'200;

long icuOffsetAt(const icu::TimeZone& zone, std::int64_t instant) {
    int32_t raw = 0;
    int32_t saving = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone.getOffset(static_cast<UDate>(instant) * 1000, false, raw, saving, status);
    return U_SUCCESS(status) ? (raw + saving) / 1000 : -1;
}

struct ZoneCase {
    const char* name;
    // `TZ`, unset for none; "{}" stands for the scratch folder of `NamedZoneTest`.
    std::optional<std::string> tz;
    // Qt's identifier of the zone: its name, which the calendar store takes too, or the rule it follows. Any
    // that counts as the C library does where empty.
    std::string zone;
    // The calendar store takes the zone's definition, for a zone without a name.
    bool defined = false;
    // `TZDIR`, the folder of the zone files that `TZ` names, where not empty.
    std::string tzdir{};
    // The system's zone folder: "{}/absent" stands for none.
    std::string folder{zoneFolder};
};
using testing_support::PrintTo;

class NamedZoneTest : public ::testing::TestWithParam<ZoneCase> {
protected:
    // "link" leads on to "zone", which leads into the zone folder; "copy" holds a zone file's bytes;
    // "stray" holds bytes no zone file holds; "localtime", the local zone file of every case, leads to Sydney's.
    // "farmlink" leads through "farm", a zone folder of links, to "store/Berlin", a copy of Berlin's.
    // The folder "zones" holds zone files of its own, under a name the zone folder has not ("Home", Tokyo's) and
    // under one it has for another zone ("Europe/Berlin", New York's); "zoneinfo" holds Berlin's, as a system
    // without the zone folder keeps it.
    static void SetUpTestSuite() {
        folder = new ScratchFolder;
        std::filesystem::create_directories(*folder / "zones/Europe");
        std::filesystem::create_directories(*folder / "zoneinfo/Europe");
        std::filesystem::copy_file(zoneFolder / "Asia/Tokyo", *folder / "zones/Home");
        std::filesystem::copy_file(zoneFolder / "America/New_York", *folder / "zones/Europe/Berlin");
        std::filesystem::copy_file(zoneFolder / "Europe/Berlin", *folder / "zoneinfo/Europe/Berlin");
        std::filesystem::create_symlink("zone", *folder / "link");
        std::filesystem::create_symlink(zoneFolder / "Pacific/Auckland", *folder / "zone");
        std::filesystem::create_symlink(zoneFolder / "Australia/Sydney", *folder / "localtime");
        std::filesystem::copy_file(zoneFolder / "Europe/Berlin", *folder / "copy");
        std::filesystem::create_directories(*folder / "farm/Europe");
        std::filesystem::create_directories(*folder / "store");
        std::filesystem::copy_file(zoneFolder / "Europe/Berlin", *folder / "store/Berlin");
        std::filesystem::create_symlink(*folder / "store/Berlin", *folder / "farm/Europe/Berlin");
        std::filesystem::create_symlink(*folder / "farm/Europe/Berlin", *folder / "farmlink");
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
    const ZoneCase& row = GetParam();
    const std::string tzdir = withFolder(row.tzdir);
    const std::optional<std::string> folderOfTZ = tzdir.empty() ? std::nullopt : std::optional(tzdir);
    const std::optional<std::string> tz = row.tz ? std::optional(withFolder(*row.tz)) : std::nullopt;
    // The C library reads the local zone file of the case where `TZ` names it.
    const testing_support::OffsetChanges reference = testing_support::cLibraryOffsetChanges(
        tz.value_or(":" + (*folder / "localtime").string()), folderOfTZ, winter, summer + 1, summer - winter);
    ProgramTimeZoneReader reader({.tz = tz, .tzdir = folderOfTZ},
                                 TimeZoneNameResolver(*folder / "localtime", withFolder(row.folder)));
    const QTimeZone qtZone = reader.qtZone();
    if (!row.zone.empty()) {
        EXPECT_EQ(qtZone.id().toStdString(), row.zone);
        if (row.defined) {
            EXPECT_TRUE(reader.storeZone().starts_with("BEGIN:VTIMEZONE\r\n")) << reader.storeZone();
        } else {
            EXPECT_EQ(reader.storeZone(), row.zone);
        }
    }
    const std::unique_ptr<icu::TimeZone> icuZone = reader.icuZone();
    const std::unique_ptr<icu::TimeZone> labelZone = reader.icuZoneOf(qtZone);
    for (const std::int64_t instant : {winter, summer}) {
        SCOPED_TRACE(instant == winter ? "winter" : "summer");
        const std::optional<long> offset = testing_support::offsetAt(reference, instant);
        ASSERT_TRUE(offset) << "the C library's offset could not be read";
        EXPECT_EQ(icuOffsetAt(*icuZone, instant), *offset);
        EXPECT_EQ(qtZone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(instant)), *offset);
        EXPECT_EQ(icuOffsetAt(*labelZone, instant), *offset);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FormsOfTZ, NamedZoneTest,
    ::testing::Values(
        ZoneCase{"Name", "Europe/Berlin", "Europe/Berlin"},
        ZoneCase{"NameAfterAColon", ":Europe/Berlin", "Europe/Berlin"},
        ZoneCase{"LinkInTheZoneFolder", "US/Eastern", "US/Eastern"},
        ZoneCase{"PathUpAndBackIntoTheZoneFolder", ":../zoneinfo/Asia/Kolkata", "Asia/Kolkata"},
        ZoneCase{"AbsolutePath", "/usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin"},
        ZoneCase{"AbsolutePathAfterAColon", ":/usr/share/zoneinfo/America/New_York", "America/New_York"},
        ZoneCase{"LocalZoneFile", std::nullopt, "Australia/Sydney"},
        ZoneCase{"ChainOfLinksOutsideTheZoneFolder", ":{}/link", "Pacific/Auckland"},
        ZoneCase{"LinkThroughTheZoneFolderToAFileElsewhere", ":{}/farmlink", "Europe/Berlin", false, "", "{}/farm"},
        ZoneCase{"CopyOfAZoneFile", "{}/copy", "Europe/Berlin"}, ZoneCase{"FileOfNoZone", "{}/stray", "UTC"},
        ZoneCase{"ZoneRuleOfTheDatabase", "EST5EDT", "EST5EDT"},
        ZoneCase{"ZoneRuleWithoutDaylightSaving", "JST-9", "JST-9", true},
        ZoneCase{"ZoneRuleWithDaylightSaving", "CET-1CEST,M3.5.0,M10.5.0/3", "CET-1CEST,M3.5.0,M10.5.0/3", true},
        ZoneCase{"ZoneRuleOfTheSouthAfterAColon", ":AEST-10AEDT,M10.1.0,M4.1.0/3", "AEST-10AEDT,M10.1.0,M4.1.0/3",
                 true},
        ZoneCase{"NameOfNothing", "Nowhere/Atlantis", "UTC"}, ZoneCase{"Folder", "Europe", "UTC"},
        ZoneCase{"Empty", "", "Universal"}, ZoneCase{"NameInTheFolderOfTZDIR", "Home", "Asia/Tokyo", false, "{}/zones"},
        ZoneCase{"NameOfAnotherZoneInTheFolderOfTZDIR", ":Europe/Berlin", "America/New_York", false, "{}/zones"},
        ZoneCase{"AbsolutePathWithTZDIR", "/usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin", false, "{}/zones"},
        ZoneCase{"ZoneICULacks", "America/Ciudad_Juarez", "America/Ciudad_Juarez"},
        ZoneCase{"ZoneICULacksThatStoppedChanging", "America/Coyhaique", "America/Coyhaique"},
        ZoneCase{"ZoneWhoseRulesICUHasOld", "America/Mexico_City", "America/Mexico_City"},
        ZoneCase{"ZoneFilesOnlyInTZDIR", "Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3", true, "{}/zoneinfo",
                 "{}/absent"}),
    testing_support::CaseName{});

// A zone without a name of its own is said once while it is followed so: a rule `TZ` writes, and a zone file
// that no name stands for, followed by its own changes.
TEST(ProgramTimeZoneTest, AZoneWithoutANameIsLoggedOnceWithWhereItIsTakenFrom) {
    const ScratchFolder folder;
    std::filesystem::copy_file(zoneFolder / "Europe/Berlin", folder / "Berlin");
    const TimeZoneNameResolver resolver(TimeZoneNameResolver::localZoneFile, folder / "absent");
    const testing_support::LogCapture log;
    const auto logged = [&](std::size_t line, const std::string& words) {
        ASSERT_GT(log.lines().size(), line);
        EXPECT_NE(log.lines()[line].message.find(words), std::string::npos) << log.lines()[line].message;
    };
    ProgramTimeZoneReader rule({.tz = "EST5EDT,M3.2.0,M11.1.0", .tzdir = std::nullopt}, resolver);
    rule.icuZone();
    rule.qtZone();
    ASSERT_EQ(log.lines().size(), 1U);
    logged(0, ": no zone file reads there; days are counted by the zone rule TZ writes, EST5EDT,M3.2.0,M11.1.0");
    ProgramTimeZoneReader file({.tz = ":" + (folder / "Berlin").string(), .tzdir = std::nullopt}, resolver);
    file.icuZone();
    file.qtZone();
    ASSERT_EQ(log.lines().size(), 2U);
    logged(1,
           "is no zone file of the time-zone database; days are counted by its own changes, and dates are "
           "written by its last rule, CET-1CEST,M3.5.0,M10.5.0/3");
}

// Without `TZ`, the local zone file: a link (through other links) into the zone folder, or a copy of one
// of its files; neither a file that is not regular nor a missing one is read.
TEST(TimeZoneNameResolverTest, NamesTheZoneOfTheLocalZoneFileByItsLinksOrItsBytes) {
    const ScratchFolder folder;
    const std::filesystem::path localZone = folder / "localtime";
    const TimeZoneNameResolver resolver(localZone);
    const auto named = [&] {
        const TimeZoneNameResolver::Resolution resolution = resolver.resolve(nullptr);
        EXPECT_EQ(resolution.file, localZone);
        return std::pair{resolution.name, resolution.byContent};
    };
    using Named = std::pair<std::optional<std::string>, bool>;
    EXPECT_EQ(named(), (Named{std::nullopt, false}));

    std::filesystem::create_symlink(folder / "chosen", localZone);
    std::filesystem::create_symlink(zoneFolder / "posix/Asia/Tokyo", folder / "chosen");
    EXPECT_EQ(named(), (Named{"Asia/Tokyo", false}));

    std::filesystem::remove(localZone);
    std::filesystem::copy_file(zoneFolder / "America/Sao_Paulo", localZone);
    EXPECT_EQ(named(), (Named{"America/Sao_Paulo", true}));
    // Another copy in its place is looked at anew.
    std::filesystem::remove(localZone);
    std::filesystem::copy_file(zoneFolder / "Europe/Berlin", localZone);
    EXPECT_EQ(named(), (Named{"Europe/Berlin", true}));

    std::filesystem::remove(localZone);
    ASSERT_EQ(mkfifo(localZone.c_str(), 0600), 0);
    EXPECT_EQ(named(), (Named{std::nullopt, false}));
    EXPECT_EQ(resolver.resolve(nullptr).bytes, std::nullopt);
}

}  // namespace
}  // namespace nimbrel
