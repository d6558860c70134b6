#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include <QSettings>

#include "app/shell/StorageRelocation.h"
#include "core/time/ManualTimeSource.h"
#include "platform/files/StateStore.h"
#include "tests/support/HostileStandIns.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingFileSystemClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::fileContent;
using testing_support::ScratchFolder;
using testing_support::writeFile;

// A home with the folders of a person's run, and a file writer whose writes can fail.
struct RelocationHome {
    RelocationHome() {
        testing_support::qtApplication();
        std::filesystem::create_directories(earlier);
        std::filesystem::create_directories(folders.config);
    }

    StorageLocations relocate() { return StorageRelocation::relocate(*writer, folders); }

    ScratchFolder home;
    const std::filesystem::path earlier = home / "data" / "Nimbrel";
    const StorageFolders folders{.config = home / "config" / "Nimbrel",
                                 .state = home / "state" / "Nimbrel",
                                 .earlierFolders = {earlier},
                                 .earlierConfigDefaults = home / "config" / "Nimbrel" / "defaults.conf"};
    // Where every file is once moved.
    const StorageLocations moved{.settingsFolder = folders.config,
                                 .timerFolder = folders.state,
                                 .defaultsFile = folders.state / "defaults.conf",
                                 .stateFolder = folders.state};
    std::shared_ptr<ManualTimeSource> clock = std::make_shared<ManualTimeSource>();
    std::shared_ptr<testing_support::RecordingFileSystemClient> files =
        std::make_shared<testing_support::RecordingFileSystemClient>();
    std::shared_ptr<BackgroundFileWriter> writer = std::make_shared<BackgroundFileWriter>(files, clock);
};

QVariant defaultsValue(const std::filesystem::path& file, const char* key) {
    return StateStore(file, testing_support::localFileWriter()).value(QString::fromLatin1(key));
}

TEST(StorageRelocation, EveryFileMovesOnceToItsPlaceAndTheTwoDefaultsBecomeOne) {
    RelocationHome at;
    writeFile(at.earlier / "settings.json", R"({"general": {}})");
    writeFile(at.earlier / "settings.corrupt-1700000000.json", "damaged");
    writeFile(at.earlier / "settings.newer-1700000001.json", R"({"schemaVersion": 99})");
    writeFile(at.earlier / "timer.json", R"({"state": "running"})");
    writeFile(at.earlier / "lock-space-diagnostics.txt", "screen: 1440x900");
    {
        // The data folder's defaults in the INI form of earlier versions.
        QSettings ini(QString::fromStdString((at.earlier / "defaults.conf").string()), QSettings::IniFormat);
        ini.setValue(QStringLiteral("UpdateChecker.LastAutomaticSuccessAt"), 786'000'000.25);
        ini.setValue(QStringLiteral("SettingsLastSelectedTab"), QStringLiteral("general"));
    }
    writeFile(*at.folders.earlierConfigDefaults,
              R"({"SettingsLastSelectedTab": "sources", "installation.locationWarningDismissed": true})");

    {
        testing_support::LogCapture log;
        EXPECT_EQ(at.relocate(), at.moved);
        EXPECT_TRUE(std::ranges::any_of(log.lines(), [](const auto& line) {
            return line.message == "state file converted from the INI form of earlier versions to JSON, 3 keys kept";
        })) << "the merge converts the INI file";
    }
    EXPECT_NE(fileContent(at.moved.defaultsFile).find(R"("UpdateChecker.LastAutomaticSuccessAt":786000000.25)"),
              std::string::npos)
        << "a number stays one";
    EXPECT_EQ(
        ScratchFolder::entriesOf(at.folders.config),
        (std::set<std::string>{"settings.json", "settings.corrupt-1700000000.json", "settings.newer-1700000001.json"}));
    EXPECT_EQ(ScratchFolder::entriesOf(at.folders.state),
              (std::set<std::string>{"timer.json", "defaults.conf", "lock-space-diagnostics.txt"}));
    EXPECT_EQ(fileContent(at.folders.config / "settings.json"), R"({"general": {}})");
    EXPECT_EQ(fileContent(at.folders.config / "settings.corrupt-1700000000.json"), "damaged");
    EXPECT_EQ(fileContent(at.folders.state / "timer.json"), R"({"state": "running"})");
    EXPECT_EQ(fileContent(at.folders.state / "lock-space-diagnostics.txt"), "screen: 1440x900");
    const std::filesystem::path& defaults = at.moved.defaultsFile;
    EXPECT_EQ(defaultsValue(defaults, "UpdateChecker.LastAutomaticSuccessAt").toDouble(), 786'000'000.25);
    EXPECT_TRUE(defaultsValue(defaults, "installation.locationWarningDismissed").toBool());
    EXPECT_EQ(defaultsValue(defaults, "SettingsLastSelectedTab").toString(), QStringLiteral("sources"))
        << "the config folder's value wins";
    EXPECT_FALSE(std::filesystem::exists(at.earlier)) << "the emptied earlier folder goes";
    for (const auto& made : {at.home / "state", at.folders.state}) {
        EXPECT_EQ(std::filesystem::status(made).permissions(), std::filesystem::perms::owner_all)
            << made << ": open to the user only";
    }

    const int writes = at.files->writes;
    EXPECT_EQ(at.relocate(), at.moved);
    EXPECT_EQ(at.files->writes, writes) << "moved once";
}

// The program's own folders are the user's alone: one open to others (as earlier versions made them) is
// closed at the start, before anything is written into it; a link in the place of one, and the folder it
// leads to, are left as they are.
TEST(StorageRelocation, TheProgramsOwnFoldersOpenToOthersAreClosedAndALinkInTheirPlaceStays) {
    using std::filesystem::perms;
    RelocationHome at;
    std::filesystem::remove_all(at.earlier);
    const std::filesystem::path elsewhere = at.home / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directories(at.folders.state.parent_path());
    std::filesystem::create_directory_symlink(elsewhere, at.folders.state);
    const perms openToOthers = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                               perms::others_exec;
    for (const auto& folder : {at.folders.config, elsewhere})
        std::filesystem::permissions(folder, openToOthers);

    EXPECT_EQ(at.relocate(), at.moved);
    at.writer->runAndWait([] {});
    EXPECT_EQ(std::filesystem::status(at.folders.config).permissions(), perms::owner_all);
    EXPECT_EQ(std::filesystem::status(elsewhere).permissions(), openToOthers);
}

TEST(StorageRelocation, ASimulatedRunsFilesMoveToItsOwnFoldersAndThePersonsStayAlone) {
    RelocationHome at;
    std::filesystem::create_directories(at.earlier / "Simulated" / "SimulatedHome");
    writeFile(at.earlier / "Simulated" / "settings.json", "simulated");
    writeFile(at.earlier / "settings.json", "personal");
    writeFile(*at.folders.earlierConfigDefaults, "{}");
    const StorageFolders simulated{.config = at.folders.config / "Simulated",
                                   .state = at.folders.state / "Simulated",
                                   .earlierFolders = {at.earlier / "Simulated", at.earlier},
                                   .earlierConfigDefaults = std::nullopt};

    const StorageLocations locations = StorageRelocation::relocate(*at.writer, simulated);
    EXPECT_EQ(locations.settingsFolder, simulated.config);
    EXPECT_EQ(locations.defaultsFile, simulated.state / "defaults.conf");
    EXPECT_EQ(fileContent(simulated.config / "settings.json"), "simulated");
    EXPECT_EQ(fileContent(at.earlier / "settings.json"), "personal");
    EXPECT_EQ(fileContent(*at.folders.earlierConfigDefaults), "{}");
    EXPECT_EQ(ScratchFolder::entriesOf(at.earlier / "Simulated"), std::set<std::string>{"SimulatedHome"})
        << "a folder inside stays, and so does the folder that holds it";
}

// The timer's file, when it cannot be moved safely, stays where it is and in use there; what stands at
// either place is left as it was, and the next run tries again.
TEST(StorageRelocation, AFileThatCannotBeMovedSafelyStaysInUseWhereItIs) {
    constexpr const char* timer = R"({"state": "running"})";
    struct Case {
        std::string name;
        std::function<void(RelocationHome&)> arrange;
        // What stands at the earlier place, and at the new one, is as it was.
        std::function<bool(const RelocationHome&)> leftAsItWas;
    };
    const auto earlierHoldsTheTimer = [timer](const RelocationHome& at) {
        return fileContent(at.earlier / "timer.json") == timer &&
               !std::filesystem::exists(at.folders.state / "timer.json");
    };
    std::vector<Case> cases{
        {"a write that fails", [](RelocationHome& at) { at.files->failWrite = true; }, earlierHoldsTheTimer},
        {"a write that reads back otherwise", [](RelocationHome& at) { at.files->alterWrites = true; },
         earlierHoldsTheTimer},
        {"a state folder that cannot be made", [](RelocationHome& at) { writeFile(at.home / "state", "a file"); },
         [timer](const RelocationHome& at) { return fileContent(at.earlier / "timer.json") == timer; }},
        {"a link at the earlier place",
         [timer](RelocationHome& at) {
             writeFile(at.home / "elsewhere.json", timer);
             std::filesystem::remove(at.earlier / "timer.json");
             std::filesystem::create_symlink(at.home / "elsewhere.json", at.earlier / "timer.json");
         },
         [earlierHoldsTheTimer](const RelocationHome& at) {
             return std::filesystem::is_symlink(at.earlier / "timer.json") && earlierHoldsTheTimer(at);
         }},
    };
    for (const auto& standIn : testing_support::hostileStandIns()) {
        cases.push_back({std::string(standIn.name) + " at the earlier place",
                         [&standIn](RelocationHome& at) {
                             std::filesystem::remove(at.earlier / "timer.json");
                             standIn.place(at.earlier / "timer.json");
                         },
                         [&standIn](const RelocationHome& at) {
                             return standIn.isInPlace(at.earlier / "timer.json") &&
                                    !std::filesystem::exists(at.folders.state / "timer.json");
                         }});
        cases.push_back({std::string(standIn.name) + " at the new place",
                         [&standIn](RelocationHome& at) {
                             std::filesystem::create_directories(at.folders.state);
                             standIn.place(at.folders.state / "timer.json");
                         },
                         [&standIn, timer](const RelocationHome& at) {
                             return fileContent(at.earlier / "timer.json") == timer &&
                                    standIn.isInPlace(at.folders.state / "timer.json");
                         }});
    }
    for (const Case& failing : cases) {
        RelocationHome at;
        writeFile(at.earlier / "timer.json", timer);
        failing.arrange(at);

        EXPECT_EQ(at.relocate().timerFolder, at.earlier) << failing.name;
        EXPECT_TRUE(failing.leftAsItWas(at)) << failing.name;
    }
}

TEST(StorageRelocation, AFileAlreadyAtItsPlaceIsUsedAndTheEarlierOneGoesOnlyWhenItIsTheSame) {
    RelocationHome at;
    std::filesystem::create_directories(at.folders.state);
    writeFile(at.earlier / "timer.json", "same");
    writeFile(at.folders.state / "timer.json", "same");
    writeFile(at.earlier / "settings.json", "earlier");
    writeFile(at.folders.config / "settings.json", "now");

    EXPECT_EQ(at.relocate(), at.moved);
    EXPECT_FALSE(std::filesystem::exists(at.earlier / "timer.json")) << "a move that stopped before the removal";
    EXPECT_EQ(fileContent(at.earlier / "settings.json"), "earlier");
    EXPECT_EQ(fileContent(at.folders.config / "settings.json"), "now");
    EXPECT_EQ(at.files->writes, 0);
}

// An earlier file that is the file at its place now by a name of its own in the earlier folder (a hard
// link): that name goes at the first start, before a write there would part the two, and the file stays.
TEST(StorageRelocation, AnEarlierNameOfTheFileAtItsPlaceNowGoesAtTheFirstStart) {
    for (const char* name : {"settings.json", "timer.json", "defaults.conf"}) {
        RelocationHome at;
        const auto place = (std::string(name) == "settings.json" ? at.folders.config : at.folders.state) / name;
        std::filesystem::create_directories(place.parent_path());
        writeFile(place, R"({"kept": true})");
        std::filesystem::create_hard_link(place, at.earlier / name);

        for (int start = 1; start <= 2; ++start) {
            testing_support::LogCapture log;
            EXPECT_EQ(at.relocate(), at.moved) << name << ", start " << start;
            EXPECT_FALSE(std::filesystem::exists(at.earlier / name)) << name << ", start " << start;
            EXPECT_EQ(fileContent(place), R"({"kept": true})") << name << ", start " << start;
            EXPECT_EQ(log.lines().size(), start == 1 ? 1U : 0U) << name << ", start " << start;
        }
    }
}

// Of two earlier state files the config folder's is the one used; when the other keeps them where they
// are, the log says which is used and which could not be moved.
TEST(StorageRelocation, TheLogNamesTheFileInUseAndTheOneThatKeptItThere) {
    RelocationHome at;
    writeFile(at.home / "elsewhere.conf", R"({"LastAnnouncedUpdate": "2.0"})");
    std::filesystem::create_symlink(at.home / "elsewhere.conf", at.earlier / "defaults.conf");
    writeFile(*at.folders.earlierConfigDefaults, R"({"SettingsLastSelectedTab": "sources"})");
    testing_support::LogCapture log;

    EXPECT_EQ(at.relocate().defaultsFile, *at.folders.earlierConfigDefaults);
    EXPECT_EQ(log.lines(), (std::vector<testing_support::LogLine>{
                               {QtWarningMsg, "com.nimbrel.app.persistence",
                                "defaults.conf left in the config folder, where an earlier version kept it, and used "
                                "there; the one in the data folder: a symbolic link is not moved"}}));
}

TEST(StorageRelocation, TwoDefaultsFilesThatCannotBeJoinedStayAndTheConfigFoldersIsUsed) {
    RelocationHome at;
    writeFile(at.earlier / "defaults.conf", R"({"LastAnnouncedUpdate": "2.0"})");
    writeFile(*at.folders.earlierConfigDefaults, R"({"SettingsLastSelectedTab": )");

    EXPECT_EQ(at.relocate().defaultsFile, *at.folders.earlierConfigDefaults);
    EXPECT_EQ(fileContent(at.earlier / "defaults.conf"), R"({"LastAnnouncedUpdate": "2.0"})");
    EXPECT_EQ(fileContent(*at.folders.earlierConfigDefaults), R"({"SettingsLastSelectedTab": )");
    EXPECT_FALSE(std::filesystem::exists(at.folders.state / "defaults.conf"));
}

// The XDG homes of a person's run, each a folder of the test's home, and a link made before the files
// are written.
struct SharedPlaces {
    const char* name;
    const char* dataHome;
    const char* configHome;
    const char* stateHome;
    // A symbolic link at `linkAt` to `linkTo`, both in the test's home; none when empty.
    const char* linkAt = "";
    const char* linkTo = "";
};

// Where two places are one (two XDG homes that are one folder, a link from a place of now to the
// earlier one or back), the file there is the person's: it is neither moved nor removed, start after
// start, and the earlier second state file joins the state file.
TEST(StorageRelocation, AFileThatIsAtItsPlaceNowByAnotherPathStaysStartAfterStart) {
    const SharedPlaces rows[] = {
        {"the data home is the config home", "config", "config", "state"},
        {"the state home is the data home", "data", "config", "data"},
        {"the state home is the config home", "data", "config", "config"},
        {"the earlier folder a link to the config folder", "data", "config", "state", "data/Nimbrel", "config/Nimbrel"},
        {"the timer a link to the earlier one", "data", "config", "state", "state/Nimbrel/timer.json",
         "data/Nimbrel/timer.json"},
    };
    for (const SharedPlaces& row : rows) {
        testing_support::qtApplication();
        ScratchFolder home;
        const StorageFolders folders{.config = home / row.configHome / "Nimbrel",
                                     .state = home / row.stateHome / "Nimbrel",
                                     .earlierFolders = {home / row.dataHome / "Nimbrel"},
                                     .earlierConfigDefaults = home / row.configHome / "Nimbrel" / "defaults.conf"};
        for (const auto& folder : {folders.config, folders.state, folders.earlierFolders.front()}) {
            if (!std::filesystem::is_symlink(folder)) std::filesystem::create_directories(folder);
        }
        if (*row.linkAt) {
            std::filesystem::remove(home / row.linkAt);
            std::filesystem::create_symlink(home / row.linkTo, home / row.linkAt);
        }
        writeFile(folders.config / "settings.json", "settings");
        writeFile(folders.state / "timer.json", "timer");
        writeFile(folders.state / "lock-space-diagnostics.txt", "report");
        writeFile(*folders.earlierConfigDefaults, R"({"SettingsLastSelectedTab": "sources"})");
        writeFile(folders.state / "defaults.conf",
                  R"({"SettingsLastSelectedTab": "sources", "LastAnnouncedUpdate": "2.0"})");
        const auto writer = testing_support::localFileWriter();

        for (int start = 1; start <= 2; ++start) {
            const StorageLocations locations = StorageRelocation::relocate(*writer, folders);
            EXPECT_EQ(locations.settingsFolder, folders.config) << row.name << ", start " << start;
            EXPECT_EQ(locations.timerFolder, folders.state) << row.name << ", start " << start;
            EXPECT_EQ(locations.defaultsFile, folders.state / "defaults.conf") << row.name << ", start " << start;
            EXPECT_EQ(fileContent(folders.config / "settings.json"), "settings") << row.name << ", start " << start;
            EXPECT_EQ(fileContent(folders.state / "timer.json"), "timer") << row.name << ", start " << start;
            EXPECT_EQ(fileContent(folders.state / "lock-space-diagnostics.txt"), "report")
                << row.name << ", start " << start;
            EXPECT_EQ(
                defaultsValue(folders.state / "defaults.conf", "SettingsLastSelectedTab").toString().toStdString(),
                "sources")
                << row.name << ", start " << start;
            EXPECT_EQ(defaultsValue(folders.state / "defaults.conf", "LastAnnouncedUpdate").toString().toStdString(),
                      "2.0")
                << row.name << ", start " << start;
        }
        if (*row.linkAt) {
            EXPECT_TRUE(std::filesystem::is_symlink(home / row.linkAt)) << row.name;
        }
    }
}

// Of the earlier folder only the program's own files move, and none that a link there leads to: a link
// that the person made keeps its file.
TEST(StorageRelocation, OnlyTheProgramsOwnFilesMoveAndNoLinkLosesItsFile) {
    RelocationHome at;
    writeFile(at.earlier / "settings.json", "settings");
    std::filesystem::create_symlink("settings.json", at.earlier / "my-settings.json");
    writeFile(at.earlier / "timer-kept.json", "timer");
    std::filesystem::create_symlink("timer-kept.json", at.earlier / "timer.json");
    writeFile(at.earlier / "settings.newer-1700000001.json", "newer");
    writeFile(at.earlier / "settings.newer-soon.json", "not a set-aside copy");
    writeFile(at.earlier / "notes.txt", "the person's own");

    const StorageLocations locations = at.relocate();
    EXPECT_EQ(locations.settingsFolder, at.earlier) << "the link there still needs it";
    EXPECT_EQ(locations.timerFolder, at.earlier);
    EXPECT_EQ(fileContent(at.earlier / "my-settings.json"), "settings");
    EXPECT_EQ(fileContent(at.earlier / "timer.json"), "timer");
    EXPECT_EQ(ScratchFolder::entriesOf(at.earlier),
              (std::set<std::string>{"settings.json", "my-settings.json", "timer-kept.json", "timer.json",
                                     "settings.newer-1700000001.json", "settings.newer-soon.json", "notes.txt"}))
        << "set-aside copies stay beside the settings in use";
    EXPECT_FALSE(std::filesystem::exists(at.folders.state));

    std::filesystem::remove(at.earlier / "my-settings.json");
    EXPECT_EQ(at.relocate().settingsFolder, at.folders.config);
    EXPECT_EQ(ScratchFolder::entriesOf(at.folders.config),
              (std::set<std::string>{"settings.json", "settings.newer-1700000001.json"}));
    EXPECT_EQ(ScratchFolder::entriesOf(at.earlier),
              (std::set<std::string>{"timer-kept.json", "timer.json", "settings.newer-soon.json", "notes.txt"}));
}

// A state file larger than the state store reads stays where it is, in use there (the store then keeps
// its values for the run), rather than moved where it would read as nothing all the same.
TEST(StorageRelocation, AStateFileTheStoreCannotReadIsNotMoved) {
    RelocationHome at;
    writeFile(at.earlier / "defaults.conf", "");
    std::filesystem::resize_file(at.earlier / "defaults.conf", StateStore::maximumFileSize + 1);

    EXPECT_EQ(at.relocate().defaultsFile, at.earlier / "defaults.conf");
    EXPECT_EQ(std::filesystem::file_size(at.earlier / "defaults.conf"), StateStore::maximumFileSize + 1);
    EXPECT_FALSE(std::filesystem::exists(at.folders.state / "defaults.conf"));
}

// A kill after the joined state file was written, before or between the removals of the two earlier
// ones: the next start removes what is left, without a word.
TEST(StorageRelocation, AJoinThatStoppedBeforeItsRemovalsEndsAtTheNextStart) {
    for (const bool dataFolderFileLeft : {true, false}) {
        RelocationHome at;
        if (dataFolderFileLeft) writeFile(at.earlier / "defaults.conf", R"({"SettingsLastSelectedTab": "general"})");
        writeFile(*at.folders.earlierConfigDefaults, R"({"SettingsLastSelectedTab": "sources"})");
        std::filesystem::create_directories(at.folders.state);
        writeFile(at.folders.state / "defaults.conf", R"({"SettingsLastSelectedTab":"sources"})");
        testing_support::LogCapture log;

        EXPECT_EQ(at.relocate(), at.moved);
        EXPECT_FALSE(std::filesystem::exists(*at.folders.earlierConfigDefaults)) << dataFolderFileLeft;
        EXPECT_FALSE(std::filesystem::exists(at.earlier)) << dataFolderFileLeft;
        EXPECT_EQ(fileContent(at.folders.state / "defaults.conf"), R"({"SettingsLastSelectedTab":"sources"})");
        EXPECT_TRUE(log.lines().empty()) << dataFolderFileLeft << ": " << log.lines().front().message;
    }
}

// Temporary files that killed writes left beside the state file, the report and a set-aside copy being
// moved go at the next start, on the file writer; other names stay.
TEST(StorageRelocation, TemporaryFilesThatAKilledWriteLeftGoAtTheNextStart) {
    RelocationHome at;
    std::filesystem::create_directories(at.folders.state);
    for (const char* name : {".defaults.conf.a1B2c3", ".lock-space-diagnostics.txt.Zz9876", ".notes.txt.abcdef"})
        writeFile(at.folders.state / name, "partial");
    writeFile(at.folders.config / ".settings.corrupt-1700000000.json.q1w2e3", "partial");
    writeFile(at.earlier / "settings.json", "settings");
    writeFile(at.earlier / "settings.corrupt-1700000000.json", "damaged");
    writeFile(at.earlier / ".timer.json.x9y8z7", "partial");

    at.relocate();
    at.writer->waitUntilWritten(std::chrono::steady_clock::now() + std::chrono::minutes(1));
    EXPECT_EQ(ScratchFolder::entriesOf(at.folders.state), std::set<std::string>{".notes.txt.abcdef"});
    EXPECT_EQ(ScratchFolder::entriesOf(at.folders.config),
              (std::set<std::string>{"settings.json", "settings.corrupt-1700000000.json"}));
    EXPECT_FALSE(std::filesystem::exists(at.earlier)) << "nothing left in the earlier folder";

    writeFile(at.folders.state / ".defaults.conf.d4e5f6", "partial");
    at.relocate();
    at.writer->waitUntilWritten(std::chrono::steady_clock::now() + std::chrono::minutes(1));
    EXPECT_EQ(ScratchFolder::entriesOf(at.folders.state), std::set<std::string>{".notes.txt.abcdef"})
        << "also at a start that finds nothing of an earlier version";
}

// A start that finds nothing of an earlier version has nothing to wait for, not even a writer that a
// stalled disk holds; an earlier folder left empty is still removed, after what the writer was asked.
TEST(StorageRelocation, NothingEarlierNeedsNoWaitAndAnEmptyEarlierFolderStillGoes) {
    RelocationHome at;
    std::filesystem::remove(at.earlier);
    std::promise<void> diskFreed;
    at.writer->change(at.folders.state / "stalled", [freed = diskFreed.get_future().share()] { freed.wait(); });
    auto relocation = std::async(std::launch::async, [&at] { return at.relocate(); });
    const bool answered = relocation.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    diskFreed.set_value();
    EXPECT_TRUE(answered) << "waited behind the stalled writer";
    EXPECT_EQ(relocation.get(), at.moved);
    EXPECT_FALSE(std::filesystem::exists(at.folders.state)) << "nothing made";

    std::filesystem::create_directories(at.earlier);
    EXPECT_EQ(at.relocate(), at.moved);
    EXPECT_FALSE(std::filesystem::exists(at.earlier));
}

}  // namespace
}  // namespace nimbrel
