#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include <QSettings>

#include "app/shell/StorageRelocation.h"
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
    std::shared_ptr<testing_support::RecordingFileSystemClient> files =
        std::make_shared<testing_support::RecordingFileSystemClient>();
    std::shared_ptr<BackgroundFileWriter> writer = std::make_shared<BackgroundFileWriter>(files);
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
        EXPECT_TRUE(std::ranges::any_of(log.lines, [](const auto& line) {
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

    const int writes = at.files->writes;
    EXPECT_EQ(at.relocate(), at.moved);
    EXPECT_EQ(at.files->writes, writes) << "moved once";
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

TEST(StorageRelocation, TwoDefaultsFilesThatCannotBeJoinedStayAndTheConfigFoldersIsUsed) {
    RelocationHome at;
    writeFile(at.earlier / "defaults.conf", R"({"LastAnnouncedUpdate": "2.0"})");
    writeFile(*at.folders.earlierConfigDefaults, R"({"SettingsLastSelectedTab": )");

    EXPECT_EQ(at.relocate().defaultsFile, *at.folders.earlierConfigDefaults);
    EXPECT_EQ(fileContent(at.earlier / "defaults.conf"), R"({"LastAnnouncedUpdate": "2.0"})");
    EXPECT_EQ(fileContent(*at.folders.earlierConfigDefaults), R"({"SettingsLastSelectedTab": )");
    EXPECT_FALSE(std::filesystem::exists(at.folders.state / "defaults.conf"));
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
