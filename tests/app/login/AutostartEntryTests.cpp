/*
 * Checks the autostart entry from both ends: the Exec value and file text the client writes, and
 * what GIO and the client read back. The path cases test the escaping by itself; the fixture tests
 * then write into a scratch folder, edit the entry as another program might, and ask isRegistered
 * or GIO what it now means. GIO accepts only an entry whose program exists and can be run, so the
 * tests that ask it install a small executable first.
 */
#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/login/LaunchAtLoginService.h"
#include "core/concurrency/ManualExecutor.h"
#include "platform/login/DesktopEntryExec.h"
#include "platform/login/XdgAutostartClient.h"
#include "tests/support/CaseName.h"
#include "tests/support/RecordingFileSystemClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::fileContent;
using testing_support::PrintTo;
using testing_support::ScratchFolder;

struct ExecCase {
    const char* name;
    std::string path;
    // The expected text after Exec=, or empty when the path must be refused.
    std::optional<std::string> value;
};

class DesktopEntryExecQuoting : public ::testing::TestWithParam<ExecCase> {};

TEST_P(DesktopEntryExecQuoting, QuotesEscapesAndRefuses) {
    EXPECT_EQ(desktopEntryExecValue(GetParam().path), GetParam().value);
}

// Two layers of escaping meet here. Quoting puts a backslash before a double quote, backslash,
// dollar or backtick, and the entry's string rules then double each backslash: one backslash in a
// path becomes two and then four, and a dollar becomes two backslashes and a dollar. A line break
// gets only the string rule, inside quotes. A percent sign is doubled because a single one starts
// a field code, and needs no quotes. A relative path, bytes that are not UTF-8 and a control
// character give no value.
INSTANTIATE_TEST_SUITE_P(
    Paths, DesktopEntryExecQuoting,
    ::testing::Values(ExecCase{"plain", "/usr/bin/nimbrel", "/usr/bin/nimbrel"},
                      ExecCase{"space", "/opt/My Apps/bin/nimbrel", "\"/opt/My Apps/bin/nimbrel\""},
                      ExecCase{"doubleQuote", "/opt/a\"b/nimbrel", "\"/opt/a\\\\\"b/nimbrel\""},
                      ExecCase{"backslash", "/opt/a\\b/nimbrel", "\"/opt/a\\\\\\\\b/nimbrel\""},
                      ExecCase{"dollarAndBacktick", "/opt/$x`y/nimbrel", "\"/opt/\\\\$x\\\\`y/nimbrel\""},
                      ExecCase{"singleQuoteNeedsOnlyQuotes", "/opt/it's/nimbrel", "\"/opt/it's/nimbrel\""},
                      ExecCase{"percentDoubled", "/opt/100%/nimbrel", "/opt/100%%/nimbrel"},
                      ExecCase{"lineBreak", "/opt/a\nb/nimbrel", "\"/opt/a\\nb/nimbrel\""},
                      ExecCase{"nonAsciiKept", "/opt/caf\xC3\xA9/nimbrel", "/opt/caf\xC3\xA9/nimbrel"},
                      ExecCase{"relative", "bin/nimbrel", std::nullopt},
                      ExecCase{"notUTF8", "/opt/caf\xE9/nimbrel", std::nullopt},
                      ExecCase{"controlCharacter", "/opt/a\x01/nimbrel", std::nullopt}),
    testing_support::CaseName());

// The program the desktop would start from the entry: its command line as GIO reads it, split into
// arguments as GIO does before it starts it.
std::string executableGIOReads(const std::filesystem::path& entry) {
    // Null also when the file is well formed but its program cannot be found, which the caller
    // then sees as a path mismatch.
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
    if (info == nullptr) {
        return "<unreadable>";
    }
    std::string program = "<no command line>";
    gchar** arguments = nullptr;
    // GIO has already undone the entry's string escapes in this command line; the split then
    // removes the quotes and the backslashes inside them, without expanding a dollar or backtick.
    if (g_shell_parse_argv(g_app_info_get_commandline(G_APP_INFO(info)), nullptr, &arguments, nullptr)) {
        program = arguments[0];
        g_strfreev(arguments);
    }
    g_object_unref(info);
    return program;
}

struct AutostartEntryTest : ::testing::Test {
    ScratchFolder folder;
    std::shared_ptr<testing_support::RecordingFileSystemClient> files =
        std::make_shared<testing_support::RecordingFileSystemClient>();
    std::filesystem::path entry = folder / "config/autostart/com.nimbrel.app.desktop";
    XdgAutostartClient client{files, entry, "Nimbrel"};

    // An executable file "nimbrel" in a folder of that name in the scratch folder.
    std::filesystem::path installedProgram(const std::string& folderName) const {
        const std::filesystem::path program = folder / folderName / "nimbrel";
        std::filesystem::create_directories(program.parent_path());
        std::ofstream(program) << "#!/bin/sh\n";
        // Without the execute bit GIO would not load an entry that names this file.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    }
};

TEST_F(AutostartEntryTest, WritesAnEntryTheDesktopStartsTheProgramFrom) {
    EXPECT_FALSE(client.isRegistered());
    ASSERT_EQ(client.registerExecutable("/usr/bin/nimbrel"), std::nullopt);
    EXPECT_EQ(fileContent(entry),
              "[Desktop Entry]\nType=Application\nName=Nimbrel\nExec=/usr/bin/nimbrel\nTerminal=false\n"
              "X-GNOME-Autostart-enabled=true\n");
    // The desktop reads the entry only when its program is there to run.
    for (const std::string folderName : {"My \"Apps\"", "a\\b $c `d`"}) {
        // Both names force quoting: the first holds a space and double quotes, the second spaces,
        // a backslash, a dollar and backticks. The path must come back unchanged.
        const std::filesystem::path executable = installedProgram(folderName);
        ASSERT_EQ(client.registerExecutable(executable), std::nullopt);
        EXPECT_TRUE(client.isRegistered());
        EXPECT_EQ(executableGIOReads(entry), executable.string());
    }
    // Replaced whole: no temporary file stays beside the entry.
    EXPECT_EQ(folder.entriesOf(entry.parent_path()), std::set<std::string>{"com.nimbrel.app.desktop"});
}

TEST_F(AutostartEntryTest, AFailedWriteKeepsTheEntryThatWasThere) {
    const std::filesystem::path executable = installedProgram("installed");
    ASSERT_EQ(client.registerExecutable(executable), std::nullopt);
    // From here a write fails, and the entry must go on naming the program registered before.
    files->failWrite = true;
    EXPECT_NE(client.registerExecutable("/opt/other/nimbrel"), std::nullopt);
    EXPECT_EQ(executableGIOReads(entry), executable.string());
    EXPECT_NE(client.registerExecutable("relative/nimbrel"), std::nullopt);
}

TEST_F(AutostartEntryTest, AHiddenEntryIsSwitchedOffAndUnregisteringRemovesIt) {
    ASSERT_EQ(client.registerExecutable("/usr/bin/nimbrel"), std::nullopt);
    { std::ofstream(entry, std::ios::app) << "Hidden=true\r\n"; }
    // The inner block closes the stream, so the added line is in the file before the client reads
    // it; its carriage return does not stop it from counting.
    EXPECT_FALSE(client.isRegistered());
    EXPECT_EQ(client.unregister(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(entry));
    // Removing an entry that is already gone is a success, so unregistering can be repeated.
    EXPECT_EQ(client.unregister(), std::nullopt);
}

// An entry someone else changed counts as the session reads it: switched off however the desktop entry
// rules let it be written, and on where only another group or a comment says otherwise.
TEST_F(AutostartEntryTest, ReadsTheEntryAsTheSessionDoes) {
    struct Case {
        const char* text;
        bool startsAtLogin;
    };
    const std::string head = "[Desktop Entry]\nType=Application\nName=Nimbrel\nExec=/usr/bin/nimbrel\n";
    // Each text follows the head, so it lands in the main group unless it opens another one. No
    // text leaves the entry on, 1 counts as true and no as false, spaces around the equals sign
    // are ignored, and a key in lower case is a different key. A line that is neither a key, a
    // group nor a comment turns the entry off.
    for (const Case& c : std::initializer_list<Case>{
             {"", true},
             {"Hidden = true\n", false},
             {"Hidden=true \r\n", false},
             {"Hidden=1\n", false},
             {"Hidden=false\n", true},
             {"X-GNOME-Autostart-enabled=false\n", false},
             {"X-GNOME-Autostart-enabled = false\n", false},
             {"X-GNOME-Autostart-enabled=no\n", false},
             {"X-GNOME-Autostart-enabled=true\n", true},
             {"X-GNOME-Autostart-enabled=true\nHidden=false\n# Hidden=true\n", true},
             {"hidden=true\n", true},
             {"[Desktop Action quit]\nHidden=true\nX-GNOME-Autostart-enabled=false\n", true},
             {"not a key\n", false},
         }) {
        std::filesystem::create_directories(entry.parent_path());
        // The temporary stream closes at the end of the statement, so the client reads the whole
        // text.
        std::ofstream(entry, std::ios::trunc) << head << c.text;
        EXPECT_EQ(client.isRegistered(), c.startsAtLogin) << c.text;
    }
    std::ofstream(entry, std::ios::trunc) << "[Other]\nName=x\n" << head;
    EXPECT_FALSE(client.isRegistered()) << "the first group is not the desktop entry";
}

TEST_F(AutostartEntryTest, ReconcilingRepairsAnEntrySwitchedOff) {
    const std::filesystem::path executable = installedProgram("installed");
    ASSERT_EQ(client.registerExecutable(executable), std::nullopt);
    { std::ofstream(entry, std::ios::app) << "X-GNOME-Autostart-enabled = false\nHidden = true\n"; }
    const auto disk = std::make_shared<ManualExecutor>();
    ManualExecutor main;
    // The service gets its own client on the same file, so it knows the entry only from what is on
    // disk.
    LaunchAtLoginService service(std::make_shared<XdgAutostartClient>(files, entry, "Nimbrel"), executable, disk, main);
    EXPECT_EQ(service.state(), AutostartState::disabled);
    service.reconcile(true);
    // The disk executor goes first, because the outcome is posted to the main one from there.
    disk->runUntilIdle();
    main.runUntilIdle();
    EXPECT_FALSE(service.lastReconciliationFailed().value());
    EXPECT_EQ(service.state(), AutostartState::enabled);
    EXPECT_EQ(executableGIOReads(entry), executable.string());
    // The entry was written anew, not added to: the lines that switched it off are gone.
    EXPECT_EQ(fileContent(entry).find("Hidden"), std::string::npos);
}

// The autostart folder, where the program makes it, is open to the user only, as each folder above it that
// it makes; one that is there (the desktop's, shared with other programs) keeps its mode.
TEST_F(AutostartEntryTest, MakesAMissingAutostartFolderOpenToTheUserOnlyAndLeavesOneThatIsThere) {
    using std::filesystem::perms;
    ASSERT_EQ(client.registerExecutable("/usr/bin/nimbrel"), std::nullopt);
    for (const auto& made : {folder / "config", entry.parent_path()}) {
        EXPECT_EQ(std::filesystem::status(made).permissions(), perms::owner_all) << made;
    }
    // Unregistering removes the file and leaves the folder, which can then be given the mode of a
    // shared one.
    ASSERT_EQ(client.unregister(), std::nullopt);
    // Mode 0755: 0700 for the owner, 0050 for the group and 0005 for others.
    const perms shared = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                         perms::others_exec;
    std::filesystem::permissions(entry.parent_path(), shared);
    ASSERT_EQ(client.registerExecutable("/usr/bin/nimbrel"), std::nullopt);
    EXPECT_EQ(std::filesystem::status(entry.parent_path()).permissions(), shared);
}

TEST_F(AutostartEntryTest, AFolderInTheWayIsAnError) {
    std::filesystem::create_directories(folder / "config");
    // A plain file where the folder belongs keeps the client from making the folder, and reading
    // below it answers not registered.
    std::ofstream(folder / "config/autostart") << "not a folder";
    EXPECT_NE(client.registerExecutable("/usr/bin/nimbrel"), std::nullopt);
    EXPECT_FALSE(client.isRegistered());
}

}  // namespace
}  // namespace nimbrel
