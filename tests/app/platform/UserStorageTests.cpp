/*
 * Exercises the lookup of a user's base folders and the key-value StateStore, on real files in
 * temporary folders. The folder tests depend on environment variables and so run in processes of
 * their own. The store tests write through one store and read back through another on the same
 * path: with the same writer it also sees changes that still wait, with a different one only what
 * the file holds. Writes happen in the background, so waitUntilWritten has to come before a look
 * at the file itself. The last test covers KeyboardState without X11.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "core/time/ManualTimeSource.h"
#include "platform/files/StateStore.h"
#include "platform/files/UserFolders.h"
#include "platform/input/KeyboardState.h"
#include "tests/support/DiskStall.h"
#include "tests/support/HostileStandIns.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingFileSystemClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::qtApplication;

// A fresh home folder for one test, with no XDG base folder set, in a process of its own for each setting of
// the variables the test reads (`ranInItsOwnProcess`).
class UserStorageTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with an
    // invalid home folder.
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    // Runs the test in a process of its own whose home is `home` and whose variables are `changes`, the XDG base
    // folders unset but for those; true where the caller is to skip what follows.
    bool ranInItsOwnProcess(const std::vector<testing_support::VariableChange>& changes) const {
        // The order matters: HOME first, then the four XDG variables unset, then the caller's
        // changes. With XDG_CONFIG_HOME among the changes the list names it twice, first unset and
        // then set, and the caller's entry has to come last to take effect.
        std::vector<testing_support::VariableChange> all{{"HOME", home.path().toStdString()}};
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            all.emplace_back(variable, std::nullopt);
        all.insert(all.end(), changes.begin(), changes.end());
        // The qualified name reaches the free function; without it this method would call itself
        // without end.
        if (testing_support::ranInItsOwnProcess(all)) return true;
        qtApplication();
        return false;
    }
    // The home folder of the process the test runs in.
    static std::filesystem::path root() { return std::getenv("HOME"); }

    QTemporaryDir home;
};

TEST_F(UserStorageTest, EachBaseFolderIsItsVariableWhenThatIsAbsoluteElseItsPlaceInTheHome) {
    struct Case {
        const char* variable;
        std::filesystem::path (*folder)();
        const char* inHome;
    };
    const std::vector<Case> bases{Case{"XDG_CONFIG_HOME", UserFolders::configHome, ".config"},
                                  Case{"XDG_STATE_HOME", UserFolders::stateHome, ".local/state"},
                                  Case{"XDG_CACHE_HOME", UserFolders::cacheHome, ".cache"},
                                  Case{"XDG_DATA_HOME", UserFolders::dataHome, ".local/share"}};
    const auto resolvingCreatesNothing = [] {
        EXPECT_TRUE(QDir(QString::fromStdString(root().string())).isEmpty()) << "resolving creates nothing";
    };
    // True makes this process pass over the block and go on to the next setting; the block runs
    // where the variables are already as asked.
    if (!ranInItsOwnProcess({})) {
        for (const Case& base : bases)
            EXPECT_EQ(base.folder(), root() / base.inHome) << base.variable << " unset";
        resolvingCreatesNothing();
    }
    // Built from the home of this fixture. The process that runs the checks has a fixture and a
    // home folder of its own, so the expectations start from HOME, through root(), and not from
    // this string.
    const std::string elsewhere = home.path().toStdString() + "/elsewhere";
    for (const Case& base : bases) {
        // A relative value counts as no value: XDG_CACHE_HOME set to relative/folder still gives
        // .cache in the home.
        if (!ranInItsOwnProcess({{base.variable, "relative/folder"}})) {
            EXPECT_EQ(base.folder(), root() / base.inHome) << base.variable << " relative";
        }
        if (!ranInItsOwnProcess({{base.variable, elsewhere}})) {
            EXPECT_EQ(base.folder(), root() / "elsewhere") << base.variable;
        }
    }
    // The last setting can return instead of using a block, as the process that skips it has
    // nothing left to do. The autostart folder lies in the config folder and so moves with it,
    // here to elsewhere/autostart.
    if (ranInItsOwnProcess({{"XDG_CONFIG_HOME", elsewhere}})) return;
    EXPECT_EQ(UserFolders::autostart(), root() / "elsewhere" / "autostart");
    resolvingCreatesNothing();
}

TEST_F(UserStorageTest, TheRuntimeFolderIsNothingWhereNeitherTheXdgOneNorQtsFallbackIsUsable) {
    const std::string runtime = home.path().toStdString() + "/runtime";
    std::filesystem::create_directories(runtime);
    // The XDG rules ask for a runtime folder that only its owner can access, mode 0700;
    // create_directories alone leaves the mode to the umask, often 0755.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    if (!ranInItsOwnProcess({{"XDG_RUNTIME_DIR", runtime}})) {
        EXPECT_EQ(UserFolders::runtime(), std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")));
    }

    // Qt's fallback, "runtime-<user>" in the temporary folder, is taken by a file.
    const passwd* const user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    testing_support::writeFile(
        std::filesystem::path(home.path().toStdString()) / (std::string("runtime-") + user->pw_name), "taken");
    // TMPDIR moves Qt's temporary folder to the home prepared above, so the file that blocks the
    // fallback has to be written before this call.
    if (ranInItsOwnProcess({{"XDG_RUNTIME_DIR", std::nullopt}, {"TMPDIR", home.path().toStdString()}})) return;
    EXPECT_EQ(UserFolders::runtime(), std::nullopt);
}

TEST(StateStoreFile, TwoStoresOfOneFileKeepEachOthersKeysAndEveryKindOfValue) {
    const testing_support::ScratchFolder folder;
    const auto file = folder / "defaults.conf";
    const auto writer = testing_support::localFileWriter();
    // The closing brace is missing, so the text is not valid JSON.
    testing_support::writeFile(file, R"({"SettingsLastSelectedTab": "sources")");
    StateStore first(file, writer);
    StateStore second(file, writer);
    EXPECT_FALSE(first.value(QStringLiteral("SettingsLastSelectedTab")).isValid()) << "a damaged file holds nothing";
    // Both stores have now read the file before either changes it. The second must therefore not
    // write back only what it found at first, or flag and frame, set through the first, would be
    // lost.
    EXPECT_FALSE(second.value(QStringLiteral("flag")).isValid());
    // The length is given because the fifth byte is zero; without it the array would end after
    // four bytes.
    const QByteArray frame("\x01\xd9\xd0\xcb\x00\x03", 6);
    first.setValue(QStringLiteral("flag"), true);
    first.setValue(QStringLiteral("frame"), frame);
    // The fraction .25 has an exact binary form, so the doubles can be compared for equality.
    second.setValue(QStringLiteral("when"), 786'000'000.25);
    second.setValue(QStringLiteral("tab"), QStringLiteral("général"));

    // The same writer is passed on, so no wait is needed here: a new store also takes up the
    // changes that still wait there.
    const StateStore reopened(file, writer);
    EXPECT_TRUE(reopened.value(QStringLiteral("flag")).toBool());
    EXPECT_EQ(reopened.value(QStringLiteral("frame")).toByteArray(), frame);
    EXPECT_EQ(reopened.value(QStringLiteral("when")).toDouble(), 786'000'000.25);
    EXPECT_EQ(reopened.value(QStringLiteral("tab")).toString(), QStringLiteral("général"));
}

TEST(StateStoreFile, TheIniFileOfEarlierVersionsIsReadOnceIntoJsonAndTheLogSaysSo) {
    testing_support::qtApplication();
    const testing_support::ScratchFolder folder;
    const auto file = folder / "defaults.conf";
    // Twelve bytes: a zero byte in the middle and, at the end, a space, comma, semicolon, equals
    // sign, quote and backslash, characters that could upset an INI parser and must come through
    // unchanged.
    const QByteArray frame("\x01\xd9\xd0\xcb\x00\x03 ,;=\"\\", 12);
    {
        // As the earlier versions wrote it.
        QSettings earlier(QString::fromStdString(file.string()), QSettings::IniFormat);
        earlier.setValue(QStringLiteral("installation.locationWarningDismissed"), true);
        earlier.setValue(QStringLiteral("UpdateChecker.LastAutomaticSuccessAt"), 786'000'000.25);
        earlier.setValue(QStringLiteral("LastAnnouncedUpdate"), QStringLiteral("2.10 (118), général"));
        earlier.setValue(QStringLiteral("SettingsWindow"), frame);
    }
    // QSettings writes its pending values when it is destroyed, at the end of the block above, so
    // the file is complete only from here on. Keys without a group go under [General].
    ASSERT_TRUE(testing_support::fileContent(file).starts_with("[General]"));
    const auto writer = testing_support::localFileWriter();
    // Run twice, on the store that converts the INI file and on one that opens the resulting JSON,
    // so both must give the same four values.
    const auto readBack = [&](const StateStore& stateStore) {
        EXPECT_TRUE(stateStore.value(QStringLiteral("installation.locationWarningDismissed")).toBool());
        bool isNumber = false;
        EXPECT_EQ(stateStore.value(QStringLiteral("UpdateChecker.LastAutomaticSuccessAt")).toDouble(&isNumber),
                  786'000'000.25);
        EXPECT_TRUE(isNumber);
        EXPECT_EQ(stateStore.value(QStringLiteral("LastAnnouncedUpdate")).toString(),
                  QStringLiteral("2.10 (118), général"));
        EXPECT_EQ(stateStore.value(QStringLiteral("SettingsWindow")).toByteArray(), frame);
    };
    {
        testing_support::LogCapture log;
        const StateStore converted(file, writer);
        readBack(converted);
        // The JSON is written in the background; without this wait the file read below could still
        // hold the INI text.
        writer->waitUntilWritten(file);
        EXPECT_EQ(log.lines().size(), 1U);
        EXPECT_NE(log.lines().at(0).message.find("converted from the INI form of earlier versions to JSON, 4 keys"),
                  std::string::npos)
            << log.lines().at(0).message;
    }
    const std::string converted = testing_support::fileContent(file);
    EXPECT_TRUE(converted.starts_with("{")) << "JSON took its place";
    for (const char* typed : {R"("installation.locationWarningDismissed":true)",
                              R"("UpdateChecker.LastAutomaticSuccessAt":786000000.25)"}) {
        EXPECT_NE(converted.find(typed), std::string::npos) << "kept as the type it was written from: " << converted;
    }
    testing_support::LogCapture log;
    const StateStore reopened(file, writer);
    readBack(reopened);
    EXPECT_TRUE(log.lines().empty()) << "converted once";
}

TEST(StateStoreFile, WhatIsNotARegularFileOfBoundedSizeIsNeitherOpenedNorReplaced) {
    testing_support::qtApplication();
    for (const auto& standIn : testing_support::hostileStandIns()) {
        const testing_support::ScratchFolder folder;
        const auto file = folder / "defaults.conf";
        standIn.place(file);
        testing_support::LogCapture log;
        const auto writer = testing_support::localFileWriter();
        StateStore stateStore(file, writer);
        EXPECT_FALSE(stateStore.value(QStringLiteral("tab")).isValid()) << standIn.name;
        stateStore.setValue(QStringLiteral("tab"), QStringLiteral("sources"));
        stateStore.setValue(QStringLiteral("flag"), true);
        EXPECT_EQ(stateStore.value(QStringLiteral("tab")).toString(), QStringLiteral("sources")) << "kept for the run";
        writer->waitUntilWritten(file);
        EXPECT_TRUE(standIn.isInPlace(file)) << standIn.name;
        EXPECT_EQ(folder.entries(), std::set<std::string>{"defaults.conf"}) << standIn.name;
        // Two changes follow the refused read, yet a single line is expected: the refusal is not
        // logged again for each change.
        EXPECT_EQ(log.lines().size(), 1U) << standIn.name;
    }
}

TEST(StateStoreFile, AStalledDiskHoldsUpNoChangeNorTheFirstReadOfAnyStore) {
    const testing_support::ScratchFolder folder;
    std::shared_ptr<ManualTimeSource> clock = std::make_shared<ManualTimeSource>();
    const auto files = std::make_shared<testing_support::RecordingFileSystemClient>();
    const auto writer = std::make_shared<BackgroundFileWriter>(files, clock);
    testing_support::DiskStall stall(*files);
    {
        StateStore stateStore(folder / "defaults.conf", writer);
        stateStore.setValue(QStringLiteral("tab"), QStringLiteral("sources"));
        // From here the write of the first change is known to be held, so the two changes below
        // are made behind it.
        ASSERT_TRUE(stall.waitUntilStalled());
        stateStore.setValue(QStringLiteral("flag"), true);
        stateStore.remove(QStringLiteral("tab"));
        EXPECT_TRUE(stateStore.value(QStringLiteral("flag")).toBool());
        EXPECT_FALSE(stateStore.value(QStringLiteral("tab")).isValid());
        EXPECT_TRUE(stall.holdsAWriteOnAnotherThreadThan(std::this_thread::get_id()));

        // A store of another file reads it at once, past the changes that wait.
        testing_support::writeFile(folder / "other.conf", R"({"tab": "general"})");
        // Read on another thread, so that a read held up by the stall shows as a timeout here.
        auto otherRead = std::async(std::launch::async, [&] {
            return StateStore(folder / "other.conf", writer).value(QStringLiteral("tab")).toString();
        });
        ASSERT_EQ(otherRead.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(otherRead.get(), QStringLiteral("general"));

        // So does a second store of the same file, with the changes that wait.
        auto sameRead = std::async(std::launch::async, [&] {
            // The answer is flag set and tab gone, though neither change has reached the disk: the
            // second store learns of them through the shared writer.
            const StateStore second(folder / "defaults.conf", writer);
            return std::pair(second.value(QStringLiteral("flag")).toBool(),
                             second.value(QStringLiteral("tab")).isValid());
        });
        ASSERT_EQ(sameRead.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(sameRead.get(), std::pair(true, false));
    }  // the store goes; its changes stay asked
    // The release has to come before the wait, which could not end while the write is held.
    stall.release();
    writer->waitUntilWritten(folder / "defaults.conf");
    // Another writer, so the values can come only from the file and not from changes still waiting
    // in the first one.
    const StateStore reopened(folder / "defaults.conf", testing_support::localFileWriter());
    EXPECT_TRUE(reopened.value(QStringLiteral("flag")).toBool());
    EXPECT_FALSE(reopened.value(QStringLiteral("tab")).isValid());
    // Setting tab, setting flag and removing tab make three changes and three writes; the removed
    // value is written too, as its write was already under way.
    EXPECT_EQ(files->writes, 3) << "every change written, in order";
}

// In a process whose temporary folder is a place where nothing can be made, a regular file.
TEST(StateStoreFile, TheIniFileOfEarlierVersionsKeepsItsKeysThroughAChangeWithoutATemporaryFolder) {
    const testing_support::ScratchFolder folder;
    testing_support::writeFile(folder / "no-temporary-folder", "a file, not a folder");
    if (testing_support::ranInItsOwnProcess({{"TMPDIR", (folder / "no-temporary-folder").string()}})) return;
    testing_support::qtApplication();
    const auto file = folder / "defaults.conf";
    {
        QSettings earlier(QString::fromStdString(file.string()), QSettings::IniFormat);
        earlier.setValue(QStringLiteral("installation.locationWarningDismissed"), true);
        // Text that looks like a number: taken for one, it would come back as 2.1 and lose its
        // last digit.
        earlier.setValue(QStringLiteral("LastAnnouncedUpdate"), QStringLiteral("2.10"));
    }
    const auto writer = testing_support::localFileWriter();
    {
        StateStore stateStore(file, writer);
        EXPECT_TRUE(stateStore.value(QStringLiteral("installation.locationWarningDismissed")).toBool());
        stateStore.setValue(QStringLiteral("SettingsLastSelectedTab"), QStringLiteral("sources"));
        writer->waitUntilWritten(file);
    }
    const StateStore reopened(file, testing_support::localFileWriter());
    EXPECT_TRUE(reopened.value(QStringLiteral("installation.locationWarningDismissed")).toBool());
    EXPECT_EQ(reopened.value(QStringLiteral("LastAnnouncedUpdate")), QVariant(QStringLiteral("2.10")))
        << "text that reads back otherwise as a number stays text";
    EXPECT_EQ(reopened.value(QStringLiteral("SettingsLastSelectedTab")).toString(), QStringLiteral("sources"));
}

// A write that fails, or one that cannot read the file it would replace, leaves the file as it was; its
// change waits and is made by the next write that can.
TEST(StateStoreFile, AChangeThatCouldNotBeWrittenIsMadeByTheNextWrite) {
    testing_support::qtApplication();
    const testing_support::ScratchFolder folder;
    const auto file = folder / "defaults.conf";
    testing_support::writeFile(file, R"({"kept": "yes"})");
    std::shared_ptr<ManualTimeSource> clock = std::make_shared<ManualTimeSource>();
    const auto files = std::make_shared<testing_support::RecordingFileSystemClient>();
    const auto writer = std::make_shared<BackgroundFileWriter>(files, clock);
    StateStore stateStore(file, writer);
    ASSERT_EQ(stateStore.value(QStringLiteral("kept")).toString(), QStringLiteral("yes"));
    struct Case {
        const char* name;
        // A pointer to a member, so that one loop can switch on either failure of the recording
        // client.
        std::atomic<bool> testing_support::RecordingFileSystemClient::*failure;
    };
    for (const Case& failing : {Case{"write failed", &testing_support::RecordingFileSystemClient::failWrite},
                                Case{"read failed", &testing_support::RecordingFileSystemClient::failRead}}) {
        // Read again in each round, since the second round starts from the file that the first one
        // wrote.
        const std::string before = testing_support::fileContent(file);
        ((*files).*failing.failure) = true;
        stateStore.setValue(QString::fromLatin1(failing.name), true);
        // The wait has to end after a failed attempt too. The failure is switched off only
        // afterwards, so that the attempt cannot succeed late.
        writer->waitUntilWritten(file);
        ((*files).*failing.failure) = false;
        EXPECT_EQ(testing_support::fileContent(file), before) << failing.name << ": left as it was";

        // Only later is set here, yet the key whose write failed must reach the file with it, and
        // kept must still be there.
        stateStore.setValue(QStringLiteral("later"), QString::fromLatin1(failing.name));
        writer->waitUntilWritten(file);
        const StateStore reopened(file, testing_support::localFileWriter());
        EXPECT_TRUE(reopened.value(QString::fromLatin1(failing.name)).toBool()) << failing.name;
        EXPECT_EQ(reopened.value(QStringLiteral("later")).toString(), QString::fromLatin1(failing.name));
        EXPECT_EQ(reopened.value(QStringLiteral("kept")).toString(), QStringLiteral("yes")) << failing.name;
    }
}

// A change whose write failed on a full disk, with no change after it: it is written again by itself once
// the disk took a write of another file, or when the program ends; never while the disk still fails.
TEST(StateStoreFile, AChangeThatCouldNotBeWrittenIsWrittenAgainOnceTheDiskTakesWritesOrAtTheEnd) {
    testing_support::qtApplication();
    struct Case {
        const char* name;
        std::function<void(BackgroundFileWriter& writer, const std::filesystem::path& other)> after;
    };
    const Case cases[] = {
        {"another file written",
         [](BackgroundFileWriter& writer, const std::filesystem::path& other) {
             writer.write(other, "other");
             writer.waitUntilWritten(other);
         }},
        {"the end", [](BackgroundFileWriter& writer, const std::filesystem::path&) { writer.retryFailed(); }},
    };
    for (const Case& test : cases) {
        const testing_support::ScratchFolder folder;
        const auto file = folder / "defaults.conf";
        const auto clock = std::make_shared<ManualTimeSource>();
        const auto files = std::make_shared<testing_support::RecordingFileSystemClient>();
        const auto writer = std::make_shared<BackgroundFileWriter>(files, clock);
        files->failWrite = true;
        // The store is a temporary, gone at the end of this statement. Its change lives on in the
        // writer, and the retry depends on that.
        StateStore(file, writer).setValue(QStringLiteral("tab"), QStringLiteral("sources"));
        writer->waitUntilWritten(file);
        writer->write(folder / "other", "while the disk is full");
        writer->waitUntilWritten(folder / "other");
        // Failed attempts count as well: one for defaults.conf and one for other. Had the second
        // failure set off a retry of the first, the count would be 3.
        EXPECT_EQ(files->writes, 2) << test.name << ": nothing tried again while the disk fails";

        // The disk must take writes again before the step runs, or the retry it sets off would
        // fail too.
        files->failWrite = false;
        test.after(*writer, folder / "other");
        writer->waitUntilWritten(file);
        EXPECT_EQ(StateStore(file, testing_support::localFileWriter()).value(QStringLiteral("tab")).toString(),
                  QStringLiteral("sources"))
            << test.name;
    }
}

TEST(KeyboardState, NoKeyIsHeldWithoutX11) {
    qtApplication();
    // The check below holds for platforms other than xcb, Qt's X11 one, so the test stops here if
    // it runs on that.
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    EXPECT_FALSE(KeyboardState::isAltHeld());
}

}  // namespace
}  // namespace nimbrel
