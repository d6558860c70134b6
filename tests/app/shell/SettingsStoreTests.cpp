/*
 * Checks how the settings store loads, edits and saves its document, using real files in a scratch
 * folder. An edit changes the document in memory at once and starts a delay on a manual clock;
 * when that runs out, or when a save is asked for directly, a background writer does the disk
 * work. A test therefore advances the clock to make a save due and then waits for the writer
 * before it reads a file. The file system client shared with the writer counts writes and fails on
 * demand, and two derived fixtures put a link or a folder where the settings file belongs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QString>

#include "app/shell/SettingsStore.h"
#include "core/settings/SettingsMigrator.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/DiskStall.h"
#include "tests/support/FileWriterHold.h"
#include "tests/support/HostileStandIns.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingFileSystemClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::fileContent;
using testing_support::writeFile;

// Keeps one category only, so that tests can compare the whole list exactly without lines from
// other parts of the program getting in.
std::vector<std::string> persistenceLines(const testing_support::LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& line : log.lines()) {
        if (line.category == "com.nimbrel.app.persistence") {
            lines.push_back(line.message);
        }
    }
    return lines;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsStoreTest() { testing_support::qtApplication(); }

    // The store, once the changes its load asked of the file writer are made.
    std::shared_ptr<SettingsStore> open() {
        // The folder, clocks and writer belong to the fixture, so opening a second time within a
        // test loads whatever the first store left on disk.
        auto store = SettingsStore::create(folder.path(), *clock, wallClock, writer);
        writer->waitUntilWritten(settingsFile());
        return store;
    }
    std::filesystem::path settingsFile() const { return folder / "settings.json"; }
    // Saves at once, then waits until the save reached the file.
    void saveAndWait(SettingsStore& store) {
        store.save();
        writer->waitUntilWritten(settingsFile());
    }
    // The one backup file with the prefix in the folder, or nothing.
    std::optional<std::filesystem::path> backupFile(const std::string& prefix = "settings.corrupt-") const {
        std::optional<std::filesystem::path> found;
        for (const auto& name : folder.entries()) {
            if (name.starts_with(prefix)) {
                // A second match fails the test but does not stop the search, so the last match is
                // what the caller gets.
                EXPECT_FALSE(found) << "more than one backup";
                found = folder / name;
            }
        }
        return found;
    }
    // Goes through update, so the value is clamped to the range 1 to 10 and a delayed save is
    // started if the document changes.
    static void setPeek(SettingsStore& store, double seconds) {
        store.update([seconds](SettingsSchema& document) { document.general.peekDurationSeconds = seconds; });
    }

    // The order of these members matters: the writer is built from the file client and the clock,
    // so both come before it. Destruction runs the other way, and the fixture lets go of the
    // writer before the folder.
    testing_support::ScratchFolder folder;
    std::shared_ptr<ManualTimeSource> clock = std::make_shared<ManualTimeSource>();
    // The extra 750 ms show how backup names are stamped: cutting to whole seconds gives
    // 1700000000, while rounding would give 1700000001.
    ManualWallClock wallClock{WallInstant::fromEpoch(Duration::seconds(1'700'000'000) + Duration::milliseconds(750))};
    // The fixture keeps its own pointer to the client it gives the writer, so a test can switch
    // failures on and off and read the write count midway.
    std::shared_ptr<testing_support::RecordingFileSystemClient> files =
        std::make_shared<testing_support::RecordingFileSystemClient>();
    std::shared_ptr<BackgroundFileWriter> writer = std::make_shared<BackgroundFileWriter>(files, clock);
};

TEST_F(SettingsStoreTest, FirstLaunchUsesDefaultsAndWritesNothingUntilAnEditSettles) {
    // Capturing starts before the store is opened, so the empty log expected below covers the load
    // as well.
    testing_support::LogCapture log;
    const auto store = open();
    EXPECT_EQ(store->document(), SettingsSchema::defaults());
    EXPECT_FALSE(store->recoveredFromCorruption().value());
    EXPECT_EQ(store->fileURL(), settingsFile());
    EXPECT_TRUE(persistenceLines(log).empty());

    setPeek(*store, 4);
    // The save delay is 400 ms: after 399 ms there must be no file, and one more millisecond makes
    // the save due.
    clock->advance(Duration::milliseconds(399));
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    clock->advance(Duration::milliseconds(1));
    // Advancing the clock only makes the save due. The bytes are written on the writer's thread,
    // so the file has to be polled for.
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return fileContent(settingsFile()) == SettingsMigrator::encode(store->document()); }));
    EXPECT_EQ(SettingsMigrator::load(fileContent(settingsFile())).general.peekDurationSeconds, 4);
}

TEST_F(SettingsStoreTest, ABurstOfEditsIsWrittenOnceAfterTheLastAndASaveWritesAtOnce) {
    const auto store = open();
    setPeek(*store, 3);
    clock->advance(Duration::milliseconds(200));
    setPeek(*store, 4);
    // This is 599 ms after the first edit but 399 ms after the second. A delay that ran from the
    // first edit would have come due at 400 ms, so a count of zero shows that the second edit
    // started it anew; the write falls at 600 ms.
    clock->advance(Duration::milliseconds(399));
    EXPECT_EQ(files->writes, 0) << "the second edit restarted the wait";
    clock->advance(Duration::milliseconds(1));
    EXPECT_TRUE(testing_support::waitUntil([&] { return files->writes == 1; }));
    // Far beyond the delay, so a save left over from the first edit would show up as a second
    // write.
    clock->advance(Duration::seconds(5));
    EXPECT_EQ(files->writes, 1);

    setPeek(*store, 5);
    clock->advance(Duration::milliseconds(100));
    // Saves 100 ms into the delay, with 300 ms still to run. The five seconds that follow would
    // let the delayed save add a third write if it were still pending.
    saveAndWait(*store);
    EXPECT_EQ(files->writes, 2);
    EXPECT_EQ(SettingsMigrator::load(fileContent(settingsFile())).general.peekDurationSeconds, 5);
    clock->advance(Duration::seconds(5));
    EXPECT_EQ(files->writes, 2) << "the save cancelled the pending one";
}

TEST_F(SettingsStoreTest, AnEditThatNormalisesToTheCurrentDocumentChangesNothing) {
    const auto store = open();
    // Puts the value at its upper bound and lets that reach the file first, so that the later edit
    // to 25 clamps to exactly what is already stored.
    setPeek(*store, 10);
    clock->advance(Duration::seconds(1));
    ASSERT_TRUE(testing_support::waitUntil([&] { return files->writes == 1; }));

    int notifications = 0;
    int changes = 0;
    // Watching starts only now, because the edit to 10 was a real change and would have been
    // counted.
    const Subscription observation = store->schema().addObserver([&](const SettingsSchema&) { ++notifications; });
    store->setOnChange([&](const SettingsSchema&) { ++changes; });
    setPeek(*store, 25);  // above the upper bound of 10
    // An edit that touches nothing must end the same way as one that is clamped back: the document
    // is compared after normalising, not judged by whether update was called.
    store->update([](SettingsSchema&) {});
    clock->advance(Duration::seconds(1));
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(files->writes, 1);
}

TEST_F(SettingsStoreTest, AStoredEditIsReconciledNormalisedAnnouncedOnceAndObserved) {
    const auto store = open();
    std::vector<SettingsSchema> observed;
    std::vector<SettingsSchema> announced;
    const Subscription observation =
        store->schema().addObserver([&](const SettingsSchema& document) { observed.push_back(document); });
    store->setOnChange([&](const SettingsSchema& document) { announced.push_back(document); });

    // One update changes two fields and must be announced once, not once per field. It never sets
    // the glass style, yet the frost of 0.8 turns the style to frosted, and 0.2 seconds is raised
    // to 1.
    store->update([](SettingsSchema& document) {
        document.appearance.lockScreenGlassFrost = 0.8;
        document.general.peekDurationSeconds = 0.2;  // below the lower bound of 1
    });

    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].appearance.lockScreenGlassStyle, LockScreenGlassStyle::frosted);
    EXPECT_EQ(announced[0].appearance.lockScreenGlassFrost, 0.8);
    EXPECT_EQ(announced[0].general.peekDurationSeconds, 1.0);
    // The observer and the callback each got one document, and it was the finished one: neither
    // saw the raw 0.2.
    EXPECT_EQ(observed, announced);
    EXPECT_EQ(store->document(), announced[0]);
}

TEST_F(SettingsStoreTest, SettingTheDocumentDirectlyNeitherAnnouncesNorSaves) {
    const auto store = open();
    int changes = 0;
    store->setOnChange([&](const SettingsSchema&) { ++changes; });
    auto document = SettingsSchema::defaults();
    document.general.peekDurationSeconds = 99;  // kept as given, not clamped
    // This path bypasses the edit rule: through update the 99 would become 10, be announced and be
    // saved after 400 ms. Here a full second passes without a write.
    store->setSchema(document);
    clock->advance(Duration::seconds(1));
    EXPECT_EQ(store->document(), document);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(files->writes, 0);
}

TEST_F(SettingsStoreTest, ABindingReadsItsFieldAndWritesByTheEditRule) {
    const auto store = open();
    int changes = 0;
    store->setOnChange([&](const SettingsSchema&) { ++changes; });
    // A binding can reach a single field or a whole section. Both read from the store when asked,
    // so a value set through one is seen through the other, as the last line of this test checks.
    const auto peek = store->binding(&SettingsSchema::general, &GeneralSettings::peekDurationSeconds);
    const auto general = store->binding(&SettingsSchema::general);

    // 2.5 is the default, since the folder holds no file. Setting it again leaves the document
    // equal, so no delay is started either.
    EXPECT_EQ(peek.get(), 2.5);
    peek.set(2.5);
    EXPECT_EQ(changes, 0) << "setting the value the field has does nothing";
    clock->advance(Duration::seconds(1));
    EXPECT_EQ(files->writes, 0);

    peek.set(40);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(peek.get(), 10) << "normalised";
    EXPECT_EQ(general.get().peekDurationSeconds, 10);
}

TEST_F(SettingsStoreTest, AnOlderDocumentLoadsMigratedAndStaysOnDiskUntilTheNextSave) {
    // The expected document is taken from the migrator rather than spelled out, so this test stays
    // valid when a migration step or a default changes.
    const std::string stored = R"({"schemaVersion": 1, "general": {"peekDurationSeconds": 50}})";
    writeFile(settingsFile(), stored);
    const auto store = open();
    EXPECT_EQ(store->document(), SettingsMigrator::load(stored));
    EXPECT_EQ(store->document().schemaVersion, SettingsSchema::currentVersion);
    EXPECT_FALSE(store->recoveredFromCorruption().value());
    EXPECT_EQ(fileContent(settingsFile()), stored);
    // An explicit save writes here although nothing was edited, which is how the migrated form
    // reaches the disk. A file from a newer version is treated differently: without an edit it is
    // left alone.
    saveAndWait(*store);
    EXPECT_EQ(fileContent(settingsFile()), SettingsMigrator::encode(store->document()));
}

TEST_F(SettingsStoreTest, ADamagedFileIsMovedAsideUnchangedAndTheDefaultsAreUsed) {
    writeFile(settingsFile(), "{");
    testing_support::LogCapture log;
    // The load finds the damage, and open() then waits until the writer has moved the file, so the
    // folder can be checked straight away.
    const auto store = open();

    EXPECT_EQ(store->document(), SettingsSchema::defaults());
    EXPECT_TRUE(store->recoveredFromCorruption().value());
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    EXPECT_EQ(backupFile(), folder / "settings.corrupt-1700000000.json") << "whole seconds on the wall clock";
    EXPECT_EQ(fileContent(folder / "settings.corrupt-1700000000.json"), "{");
    EXPECT_EQ(persistenceLines(log),
              std::vector<std::string>{"settings file unreadable; backed up and reset to defaults"});

    // No edit is needed for this save to write: the path is empty after the move, and the defaults
    // fill it.
    saveAndWait(*store);
    EXPECT_EQ(fileContent(settingsFile()), SettingsMigrator::encode(SettingsSchema::defaults()));
}

TEST_F(SettingsStoreTest, ADamagedFileThatCannotBeMovedIsCopiedBeforeItIsReplaced) {
    // This is well-formed JSON, but an array rather than an object, so it counts as damaged just
    // as the cut-off "{" does.
    writeFile(settingsFile(), "[1]");
    // With the move failing, the store falls back to a copy. The original therefore stays at its
    // path, and the same bytes exist twice until the next save.
    files->failMove = true;
    const auto store = open();
    EXPECT_TRUE(store->recoveredFromCorruption().value());
    const auto backup = backupFile();
    ASSERT_TRUE(backup);
    EXPECT_EQ(fileContent(*backup), "[1]");
    EXPECT_EQ(fileContent(settingsFile()), "[1]");

    saveAndWait(*store);
    EXPECT_EQ(fileContent(settingsFile()), SettingsMigrator::encode(SettingsSchema::defaults()));
    // The save must replace only the original; the backup now holds the last copy of the old
    // bytes.
    EXPECT_EQ(fileContent(*backup), "[1]");
}

TEST_F(SettingsStoreTest, TheLogSaysWhetherADamagedFileWasMovedCopiedOrLeftInPlace) {
    struct Case {
        bool failMove;
        bool failCopy;
        const char* logged;
        bool backedUp;
        bool leftInPlace;
    };
    // The cases follow the order in which the store tries: a move, then a copy, then leaving the
    // file where it is. All of them count as recovered from corruption, even the last, where no
    // backup exists.
    const Case cases[] = {
        {false, false, "settings file unreadable; backed up and reset to defaults", true, false},
        {true, false, "settings file unreadable; copied to the backup, left in place and reset to defaults", true,
         true},
        {true, true, "settings file unreadable and could not be backed up; left in place, defaults in use", false,
         true},
    };
    for (const auto& [failMove, failCopy, logged, backedUp, leftInPlace] : cases) {
        // The wall clock stands still, so each case would use the same backup name. Without
        // emptying the folder, the third case would find the second one's backup and seem to have
        // made its own.
        for (const auto& name : folder.entries()) {
            std::filesystem::remove(folder / name);
        }
        writeFile(settingsFile(), "{");
        files->failMove = failMove;
        files->failCopy = failCopy;
        // A new capture for each case, so that its single line can be compared exactly.
        testing_support::LogCapture log;
        const auto store = open();
        EXPECT_TRUE(store->recoveredFromCorruption().value()) << logged;
        EXPECT_EQ(persistenceLines(log), std::vector<std::string>{logged});
        EXPECT_EQ(backupFile().has_value(), backedUp) << logged;
        EXPECT_EQ(std::filesystem::exists(settingsFile()), leftInPlace) << logged;
    }
}

TEST_F(SettingsStoreTest, ANewerVersionsFileIsUsedAndSetAsideBeforeTheFirstSaveReplacesIt) {
    // The version is beyond the known ones and there is an unknown key, yet the fields that can be
    // read are used: the peek duration loads as 7.
    const std::string stored = R"({"schemaVersion": 99, "general": {"peekDurationSeconds": 7}, "future": {}})";
    writeFile(settingsFile(), stored);
    testing_support::LogCapture log;
    const auto store = open();
    EXPECT_EQ(store->document().general.peekDurationSeconds, 7);
    EXPECT_FALSE(store->recoveredFromCorruption().value());
    EXPECT_EQ(persistenceLines(log),
              std::vector<std::string>{
                  "settings file written by a newer version; in use, and set aside before a save replaces it"});

    // Nothing was edited, so the save must neither write the file nor set it aside; the folder
    // still holds one entry.
    saveAndWait(*store);
    EXPECT_EQ(fileContent(settingsFile()), stored) << "a run without edits leaves it as it is";
    EXPECT_EQ(folder.entries(), std::set<std::string>{"settings.json"});

    // Once there is an edit, the save has something to replace the file with, so the stored bytes
    // are first kept under a name of their own. The "settings.corrupt-" prefix stays unused, as
    // the file was never damaged.
    setPeek(*store, 4);
    saveAndWait(*store);
    const auto backup = backupFile("settings.newer-");
    ASSERT_TRUE(backup);
    EXPECT_EQ(fileContent(*backup), stored);
    EXPECT_EQ(SettingsMigrator::load(fileContent(settingsFile())).general.peekDurationSeconds, 4);
    EXPECT_FALSE(backupFile());
}

// settings.json as a link to "real/settings.json".
class LinkedSettingsFileTest : public SettingsStoreTest {
protected:
    // The link is relative and so resolves inside the scratch folder. Only the target's folder is
    // created, which leaves the link dangling until a test writes the target.
    LinkedSettingsFileTest() {
        std::filesystem::create_directory(folder / "real");
        std::filesystem::create_symlink("real/settings.json", settingsFile());
    }
    std::filesystem::path target() const { return folder / "real" / "settings.json"; }
    // Looks at the link itself rather than through it. Renaming a new file onto settings.json
    // would put a regular file there, and the content alone would not show that.
    bool linkIsKept() const {
        return std::filesystem::is_symlink(settingsFile()) &&
               std::filesystem::read_symlink(settingsFile()) == "real/settings.json";
    }
};

TEST_F(LinkedSettingsFileTest, ASaveReplacesTheTargetAndKeepsTheLink) {
    writeFile(target(), R"({"general": {"peekDurationSeconds": 3}})");
    const auto store = open();
    EXPECT_EQ(store->document().general.peekDurationSeconds, 3);
    setPeek(*store, 6);
    saveAndWait(*store);
    EXPECT_TRUE(linkIsKept());
    EXPECT_EQ(SettingsMigrator::load(fileContent(target())).general.peekDurationSeconds, 6);
    // The target's folder is checked as well, so a temporary file left beside the target would be
    // noticed.
    EXPECT_EQ(testing_support::ScratchFolder::entriesOf(folder / "real"), std::set<std::string>{"settings.json"});
}

// No target is written first, so the load finds nothing to read and the save has to create the
// file at the far end of the link.
TEST_F(LinkedSettingsFileTest, ADanglingLinkIsWrittenThrough) {
    const auto store = open();
    setPeek(*store, 6);
    saveAndWait(*store);
    EXPECT_TRUE(linkIsKept());
    EXPECT_EQ(SettingsMigrator::load(fileContent(target())).general.peekDurationSeconds, 6);
}

TEST_F(LinkedSettingsFileTest, ADamagedTargetIsCopiedAsideAndTheLinkKept) {
    writeFile(target(), "{");
    const auto store = open();
    const auto backup = backupFile();
    ASSERT_TRUE(backup);
    // Moving settings.json would rename the link and leave the damaged bytes where they were. The
    // backup has to be a regular file that holds those bytes.
    EXPECT_FALSE(std::filesystem::is_symlink(*backup));
    EXPECT_EQ(fileContent(*backup), "{");
    saveAndWait(*store);
    EXPECT_TRUE(linkIsKept());
    EXPECT_EQ(fileContent(target()), SettingsMigrator::encode(SettingsSchema::defaults()));
}

TEST_F(SettingsStoreTest, TemporaryFilesOfAKilledSaveAreRemovedAtStart) {
    // Such a file remains when the program is killed before a save puts its finished file in
    // place. Only names that start with the settings file's own temporary prefix go; the one for
    // .timer.json stays.
    writeFile(folder / ".settings.json.AbC123", "half");
    writeFile(folder / ".timer.json.AbC123", "another file's");
    const auto store = open();
    EXPECT_EQ(folder.entries(), std::set<std::string>{".timer.json.AbC123"});
}

TEST_F(SettingsStoreTest, TidyingAndSettingAsideAreLeftToTheFileWriter) {
    writeFile(folder / ".settings.json.AbC123", "half");
    writeFile(settingsFile(), "{");
    std::shared_ptr<SettingsStore> store;
    {
        // While the hold lasts the writer does nothing, so a change in the folder could only come
        // from the calling thread. The store is created directly because open() would wait for the
        // held writer.
        const testing_support::FileWriterHold hold(*writer);
        store = SettingsStore::create(folder.path(), *clock, wallClock, writer);
        // The damage is known as soon as create returns: reading happens on the calling thread,
        // and only changes to the folder are handed over.
        EXPECT_TRUE(store->recoveredFromCorruption().value());
        EXPECT_EQ(folder.entries(), (std::set<std::string>{".settings.json.AbC123", "settings.json"}))
            << "nothing removed or moved on the main thread";
    }
    writer->waitUntilWritten(settingsFile());
    // With the hold gone the writer has done both jobs: the temporary file is removed, and the
    // damaged one has its backup name.
    EXPECT_EQ(folder.entries(), std::set<std::string>{"settings.corrupt-1700000000.json"});

    // A newer version's file is set aside before the first save of an edit, on the writer too.
    const std::string newer = R"({"schemaVersion": 99})";
    writeFile(settingsFile(), newer);
    store = open();
    setPeek(*store, 4);
    {
        // The edit came before the hold, but the clock has not moved since, so its delay cannot
        // run out. The save below is the only one asked for.
        const testing_support::FileWriterHold hold(*writer);
        store->save();
        EXPECT_FALSE(backupFile("settings.newer-")) << "not set aside on the main thread";
    }
    writer->waitUntilWritten(settingsFile());
    const auto backup = backupFile("settings.newer-");
    ASSERT_TRUE(backup);
    EXPECT_EQ(fileContent(*backup), newer);
}

// A folder where the file should be: it exists but cannot be read.
class UnreadableSettingsFileTest : public SettingsStoreTest {
protected:
    // The file inside marks this very folder: if it is still readable under the settings path, the
    // folder was neither replaced nor moved.
    UnreadableSettingsFileTest() {
        std::filesystem::create_directory(settingsFile());
        writeFile(settingsFile() / "inside", "kept");
    }
    bool originalIsInPlace() const { return fileContent(settingsFile() / "inside") == "kept"; }
};

TEST_F(UnreadableSettingsFileTest, IsLoggedAndLeftInPlaceByARunWithoutEdits) {
    testing_support::LogCapture log;
    const auto store = open();
    EXPECT_EQ(store->document(), SettingsSchema::defaults());
    // Differs from a damaged file, whose bytes were read and found wrong. Here nothing is known
    // about the content, so loading leaves it alone and does not report a recovery.
    EXPECT_FALSE(store->recoveredFromCorruption().value()) << "nothing was set aside";
    saveAndWait(*store);
    EXPECT_TRUE(originalIsInPlace());
    EXPECT_FALSE(backupFile());
    EXPECT_EQ(files->writes, 0);
    EXPECT_EQ(persistenceLines(log),
              std::vector<std::string>{"settings file could not be read; left in place, defaults in use"});
}

TEST_F(UnreadableSettingsFileTest, IsMovedToTheBackupNameBeforeTheFirstSaveOfAnEdit) {
    const auto store = open();
    // Only the wall clock moves here, so the name tells when it was chosen: ending in 060 it dates
    // from the save, while a name chosen at load would end in 000.
    wallClock.advance(Duration::seconds(60));
    setPeek(*store, 6);
    // The delay runs on the other clock, which the 60 seconds above did not touch.
    clock->advance(SettingsStore::saveDelay);
    writer->waitUntilWritten(settingsFile());
    const auto backup = backupFile();
    EXPECT_EQ(backup, folder / "settings.corrupt-1700000060.json") << "named when its save is asked";
    ASSERT_TRUE(backup);
    EXPECT_EQ(fileContent(*backup / "inside"), "kept");
    EXPECT_EQ(SettingsMigrator::load(fileContent(settingsFile())).general.peekDurationSeconds, 6);
}

TEST_F(UnreadableSettingsFileTest, IsCopiedWhenTheMoveFails) {
    const auto store = open();
    setPeek(*store, 6);
    // A file that cannot be read cannot be copied either; pretend the copy works.
    std::filesystem::remove_all(settingsFile());
    // The swap comes after the load, so the store still holds this path for unreadable and sets it
    // aside before saving. The readable file lets the copy succeed where a folder would not.
    writeFile(settingsFile(), "old bytes");
    files->failMove = true;
    saveAndWait(*store);
    const auto backup = backupFile();
    ASSERT_TRUE(backup);
    EXPECT_EQ(fileContent(*backup), "old bytes");
    EXPECT_EQ(SettingsMigrator::load(fileContent(settingsFile())).general.peekDurationSeconds, 6);
}

TEST_F(UnreadableSettingsFileTest, IsNeverReplacedWhileItsBytesCannotBeKept) {
    const auto store = open();
    // With neither a move nor a copy possible, saving would destroy the only copy of the old
    // content. The store gives up the save instead, so the write count stays at zero.
    files->failMove = true;
    files->failCopy = true;
    testing_support::LogCapture log;
    setPeek(*store, 6);
    saveAndWait(*store);
    EXPECT_TRUE(originalIsInPlace());
    EXPECT_EQ(files->writes, 0);
    EXPECT_EQ(persistenceLines(log), std::vector<std::string>{"failed to persist settings"});
    EXPECT_EQ(store->document().general.peekDurationSeconds, 6) << "the edit stays in memory";

    // The edit is not made again: the store still has it in memory, and the next save first sets
    // the folder aside and then writes it.
    files->failMove = false;
    saveAndWait(*store);
    EXPECT_TRUE(backupFile());
    EXPECT_EQ(SettingsMigrator::load(fileContent(settingsFile())).general.peekDurationSeconds, 6);
}

TEST_F(SettingsStoreTest, WhatIsNotARegularFileOfBoundedSizeLoadsAsUnreadableAtOnceAndStays) {
    for (const auto& standIn : testing_support::hostileStandIns()) {
        standIn.place(settingsFile());
        testing_support::LogCapture log;
        const auto store = open();
        saveAndWait(*store);
        EXPECT_EQ(store->document(), SettingsSchema::defaults()) << standIn.name;
        EXPECT_FALSE(store->recoveredFromCorruption().value()) << standIn.name;
        EXPECT_EQ(persistenceLines(log),
                  std::vector<std::string>{"settings file could not be read; left in place, defaults in use"})
            << standIn.name;
        EXPECT_TRUE(standIn.isInPlace(settingsFile())) << standIn.name;
        std::filesystem::remove(settingsFile());
    }
}

TEST_F(SettingsStoreTest, AFailedWriteIsLoggedAndTheNextSaveWritesAgain) {
    const auto store = open();
    // Switched on after the load, so only the save of the edit meets the failure.
    files->failWrite = true;
    testing_support::LogCapture log;
    setPeek(*store, 7);
    saveAndWait(*store);
    EXPECT_EQ(persistenceLines(log), std::vector<std::string>{"failed to persist settings"});
    EXPECT_EQ(store->document().general.peekDurationSeconds, 7);

    files->failWrite = false;
    // No new edit is made: a refused write must not leave the store believing that its document is
    // already on disk.
    saveAndWait(*store);
    EXPECT_EQ(SettingsMigrator::load(fileContent(settingsFile())).general.peekDurationSeconds, 7);
}

// A save that the disk refuses is logged once and tried again by itself: the newest edit reaches the file
// once the disk takes writes, as time passes or at the program's end, with no edit or save after it.
TEST_F(SettingsStoreTest, AnEditTheDiskRefusedIsWrittenOnceItTakesWritesAsTimePassesOrAtTheEnd) {
    enum class Then { timePasses, theEnd };
    const auto store = open();
    // The manual clock stands still by itself, so the waits below are given this to move it on; a
    // retry that is due after some time would otherwise not come.
    const auto letTimePass = [&] {
        clock->advance(Duration::seconds(1));
        return false;
    };
    const auto written = [&] { return fileContent(settingsFile()) == SettingsMigrator::encode(store->document()); };
    // Raised before each edit, so the first round sets 4 and 5 and the second 6 and 7. All lie
    // within the bounds and differ from the value before, so each edit is a real change.
    double peek = 3;
    for (const Then then : {Then::timePasses, Then::theEnd}) {
        const char* const name = then == Then::timePasses ? "as time passes" : "at the end";
        files->failWrite = true;
        testing_support::LogCapture log;
        // Refused writes are counted too, which lets the test see attempts while nothing reaches
        // the file.
        const int writesBefore = files->writes;
        setPeek(*store, ++peek);
        clock->advance(SettingsStore::saveDelay);
        ASSERT_TRUE(testing_support::waitUntil([&] { return files->writes > writesBefore; })) << name;
        setPeek(*store, ++peek);  // a newer edit while the disk refuses
        saveAndWait(*store);
        if (then == Then::timePasses) {
            // The delayed save and the direct one account for two attempts. A count of four
            // therefore needs retries that no edit or save asked for.
            ASSERT_TRUE(testing_support::waitUntil([&] { return files->writes >= writesBefore + 4; }, letTimePass))
                << name << ": tried again";
        }
        // Several attempts have failed by now, for two different edits, but the log has one line
        // for the whole stretch of refusals.
        EXPECT_EQ(persistenceLines(log), std::vector<std::string>{"failed to persist settings"}) << name;

        files->failWrite = false;
        if (then == Then::timePasses) {
            EXPECT_TRUE(testing_support::waitUntil(written, letTimePass)) << name;
        } else {
            // The clock is left alone here, so the write has to come from this call and not from a
            // timed retry. The minute is real time, a limit on the wait and not a delay.
            writer->retryFailed();
            ASSERT_TRUE(writer->waitUntilWritten(std::chrono::steady_clock::now() + std::chrono::minutes(1)));
            EXPECT_TRUE(written()) << name;
        }
        // The file must hold the newer of the two edits, 5 in the first round and 7 in the second,
        // not the one that was refused first.
        EXPECT_EQ(SettingsMigrator::load(fileContent(settingsFile())).general.peekDurationSeconds, peek) << name;
    }
}

TEST_F(SettingsStoreTest, SavesLeaveNoTemporaryFilesBehind) {
    const auto store = open();
    // Three saves in a row each replace the file. The folder listing includes names that start
    // with a dot, so a leftover temporary file would appear in it.
    for (double seconds : {3.0, 4.0, 5.0}) {
        setPeek(*store, seconds);
        saveAndWait(*store);
    }
    EXPECT_EQ(folder.entries(), std::set<std::string>{"settings.json"});
}

TEST_F(SettingsStoreTest, APendingSaveEndsQuietlyWithTheStore) {
    auto store = open();
    setPeek(*store, 3);
    // The store goes while its delay is still running, but the clock lives on in the fixture. When
    // the time passes, the delayed save must do nothing rather than reach for the destroyed store.
    store.reset();
    clock->advance(Duration::seconds(1));
    EXPECT_EQ(files->writes, 0);
}

TEST_F(SettingsStoreTest, AStalledDiskHoldsNoEditAndTheFileEndsWithTheLastState) {
    testing_support::DiskStall stall(*files);
    const auto store = open();
    setPeek(*store, 3);
    clock->advance(SettingsStore::saveDelay);
    // Waits until the first write is really under way. If it were still queued, the later saves
    // could take its place and the stall would hold a different one.
    ASSERT_TRUE(stall.waitUntilStalled());

    // While the disk holds the first save, edits and their saves go on.
    setPeek(*store, 4);
    clock->advance(SettingsStore::saveDelay);
    // The save of 4 is still waiting when that of 5 arrives, and gives way to it. If each were
    // written, there would be four writes: 3, 4, 5 and the direct save at the end.
    setPeek(*store, 5);
    clock->advance(SettingsStore::saveDelay);
    // Reaching this line with the new value shows that neither the edits nor their saves waited
    // for the disk.
    EXPECT_EQ(store->document().general.peekDurationSeconds, 5);
    EXPECT_TRUE(stall.holdsAWriteOnAnotherThreadThan(std::this_thread::get_id()))
        << "the save waits on a thread of its own";

    stall.release();
    saveAndWait(*store);
    // The held write of 3 finishes only after the edits to 4 and 5 were made, and must not end up
    // as the final content.
    EXPECT_EQ(SettingsMigrator::load(fileContent(settingsFile())).general.peekDurationSeconds, 5);
    // The held save, the newest of the two that waited behind it, and the last save's own when it came late.
    EXPECT_LE(files->writes, 3) << "a save that waited gave way to a newer one";
}

}  // namespace
}  // namespace nimbrel
