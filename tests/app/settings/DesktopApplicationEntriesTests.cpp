/*
 * Checks DesktopApplicationEntries at three levels: parsing one entry's text, finding an entry by
 * identifier across an ordered list of folders, and listing what is installed. The finding and
 * listing tests write real files into two scratch folders, with rivals for the same identifier,
 * and expect the earlier folder to win. Text or files that do not make an application give no
 * entry. The reading rests on GIO opened at run time, and the last test puts a library without its
 * functions in its place.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <fstream>

#include "platform/workspace/DesktopApplicationEntries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

// The folders on the way are created first, since opening the file would not make them. Binary
// mode writes the bytes as given.
void writeEntryFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Entries are read as the desktop reads them: GLib's key file and GIO's rules for an application.
TEST(DesktopApplicationEntriesTest, ReadsApplicationEntriesAsTheDesktopDoes) {
    // No Name, a Type that is absent or not Application, and a TryExec program that does not exist
    // give no entry. Being hidden is different: NoDisplay, Hidden and an OnlyShowIn naming another
    // desktop keep the entry, with its third field false. Keys outside the [Desktop Entry] group
    // do not count, as the action group's Name=Wrong shows.
    const struct {
        std::string text;
        std::optional<DesktopApplicationEntry> entry;
    } cases[] = {
        {"[Desktop Entry]\nType=Application\nName=Files\nIcon=org.gnome.Nautilus\n",
         DesktopApplicationEntry{"Files", "org.gnome.Nautilus"}},
        {"# comment\n[Desktop Entry]\nType=Application\nName = Text Editor\nName[xx]=Texteditor\n",
         DesktopApplicationEntry{"Text Editor", ""}},
        {"[Desktop Entry]\nType=Application\nIcon=x\n", std::nullopt},
        {"[Other]\nType=Application\nName=Wrong\n", std::nullopt},
        {"[Desktop Entry]\nType=Application\nName=Right\n[Desktop Action new]\nName=Wrong\nIcon=wrong\n",
         DesktopApplicationEntry{"Right", ""}},
        {"[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\n",
         DesktopApplicationEntry{"Helper", "", false}},
        {"[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\n", DesktopApplicationEntry{"Gone", "", false}},
        {"[Desktop Entry]\nType=Application\nName=Elsewhere\nOnlyShowIn=NoSuchDesktop;\n",
         DesktopApplicationEntry{"Elsewhere", "", false}},
        {"[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.com\n", std::nullopt},
        {"[Desktop Entry]\nName=Untyped\n", std::nullopt},
        {"[Desktop Entry]\nType=Application\nName=Absent\nTryExec=/nonexistent/nimbrel-absent\n", std::nullopt},
        {"[Desktop Entry]\nType=Application\nNoDisplay=false\nName=Shown\n", DesktopApplicationEntry{"Shown", ""}},
        {"garbage\xff\xfe\n=\n[\n", std::nullopt},
        {"", std::nullopt},
    };
    // Parsing works on the text it is handed, so no folder is needed.
    const DesktopApplicationEntries entries({});
    for (const auto& c : cases) {
        EXPECT_EQ(entries.parse(c.text), c.entry) << c.text;
    }
    // The name is 302 bytes in UTF-8, 300 letters and a two-byte é, and has to come back at
    // exactly the limit.
    const auto longName =
        entries.parse("[Desktop Entry]\nType=Application\nName=" + std::string(300, 'a') + "\u00E9\n");
    ASSERT_TRUE(longName);
    EXPECT_EQ(longName->name.size(), DesktopApplicationEntries::maximumNameSize);
}

TEST(DesktopApplicationEntriesTest, FindsEntriesInOrderExactFirstAndRefusesWhatIsNoEntryFile) {
    testing_support::ScratchFolder scratch;
    const auto first = scratch.path() / "home/applications";
    const auto second = scratch.path() / "system/applications";
    writeEntryFile(second / "org.example.Mail.desktop", "[Desktop Entry]\nType=Application\nName=System Mail\n");
    writeEntryFile(first / "org.example.Mail.desktop", "[Desktop Entry]\nType=Application\nName=Own Mail\nIcon=mail\n");
    writeEntryFile(second / "org.example.mail.desktop", "[Desktop Entry]\nType=Application\nName=Lower Mail\n");
    writeEntryFile(second / "org.example.Notes.desktop", "[Desktop Entry]\nType=Application\nName=Notes\n");
    // The filler alone is as long as the limit, so the header in front puts the file over it.
    writeEntryFile(second / "huge.desktop", "[Desktop Entry]\nType=Application\nName=Huge\n" +
                                                std::string(DesktopApplicationEntries::maximumEntrySize, '#'));
    std::filesystem::create_directories(second / "folder.desktop");
    // The pipe has a fitting name, but opening one for reading normally blocks until a writer
    // comes, so it has to be refused without waiting on it.
    ASSERT_EQ(::mkfifo((second / "pipe.desktop").c_str(), 0600), 0);
    // Two levels above either folder, which is where the identifier "../../outside" would lead if
    // it were joined to a folder's path.
    writeEntryFile(scratch.path() / "outside.desktop", "[Desktop Entry]\nType=Application\nName=Outside\n");

    const DesktopApplicationEntries entries({first, second});
    EXPECT_EQ(entries.entry("org.example.Mail"), (DesktopApplicationEntry{"Own Mail", "mail"}));
    // The exact file lies in the second folder, while the first has one that differs in case. An
    // exact match outranks the order of the folders.
    EXPECT_EQ(entries.entry("org.example.mail"), (DesktopApplicationEntry{"Lower Mail", ""}));
    // The settings keep identifiers lower-cased: the entry differing only in case stands for it.
    EXPECT_EQ(entries.entry("org.example.notes"), (DesktopApplicationEntry{"Notes", ""}));
    for (const char* refused : {"huge", "folder", "pipe", "../../outside", "", "missing"}) {
        EXPECT_FALSE(entries.entry(refused)) << refused;
    }
}

TEST(DesktopApplicationEntriesTest, ListsTheInstalledApplicationsOncePerIdentifierFirstFolderWinning) {
    testing_support::ScratchFolder scratch;
    const auto first = scratch.path() / "home/applications";
    const auto second = scratch.path() / "system/applications";
    writeEntryFile(first / "org.example.Mail.desktop", "[Desktop Entry]\nType=Application\nName=Own Mail\nIcon=mail\n");
    writeEntryFile(second / "org.example.Mail.desktop", "[Desktop Entry]\nType=Application\nName=System Mail\n");
    // Hidden in the first folder, this identifier stays off the list although the second folder
    // has a visible entry for it: the first file decides, even when it is not to be shown.
    writeEntryFile(first / "org.example.Hidden.desktop",
                   "[Desktop Entry]\nType=Application\nName=Hidden\nNoDisplay=true\n");
    writeEntryFile(second / "org.example.Hidden.desktop", "[Desktop Entry]\nType=Application\nName=Shown Below\n");
    writeEntryFile(second / "org.example.Notes.desktop", "[Desktop Entry]\nType=Application\nName=Notes\n");
    // From here on each item is left out for a reason of its own: no Name, no .desktop suffix,
    // nothing in front of the suffix, a folder, and a pipe.
    writeEntryFile(second / "broken.desktop", "[Desktop Entry]\nType=Application\nIcon=x\n");
    writeEntryFile(second / "readme.txt", "[Desktop Entry]\nType=Application\nName=Not an entry\n");
    writeEntryFile(second / ".desktop", "[Desktop Entry]\nType=Application\nName=No identifier\n");
    std::filesystem::create_directories(second / "folder.desktop");
    ASSERT_EQ(::mkfifo((second / "pipe.desktop").c_str(), 0600), 0);

    // The third folder does not exist and must not spoil the result of the others. Sorting by
    // identifier keeps the comparison free of the order in which entries are listed.
    auto installed = DesktopApplicationEntries({first, second, scratch.path() / "missing"}).installed();
    std::sort(installed.begin(), installed.end(),
              [](const auto& lhs, const auto& rhs) { return lhs.identifier < rhs.identifier; });
    using Installed = DesktopApplicationEntries::InstalledApplication;
    EXPECT_EQ(installed, (std::vector<Installed>{{"org.example.Mail", {"Own Mail", "mail"}},
                                                 {"org.example.Notes", {"Notes", ""}}}));
}

// Where GIO cannot be opened (libm stands for a library without its functions) nothing is read, and the
// log says why, once.
TEST(DesktopApplicationEntriesTest, WithoutGIOThereAreNoEntries) {
    testing_support::ScratchFolder scratch;
    writeEntryFile(scratch.path() / "org.example.Mail.desktop", "[Desktop Entry]\nType=Application\nName=Mail\n");
    // This library can be loaded but has no g_app_info_get_all, so it is the search for the
    // function that fails and not the loading.
    const GioLibraries unusable{"libm.so.6"};
    testing_support::LogCapture log;
    const DesktopApplicationEntries entries({scratch.path()}, unusable);

    EXPECT_FALSE(entries.entry("org.example.Mail"));
    EXPECT_TRUE(entries.installed().empty());
    EXPECT_FALSE(entries.parse("[Desktop Entry]\nType=Application\nName=Mail\n"));
    // Three calls came back empty above, yet the log holds a single line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, QtWarningMsg);
    EXPECT_NE(log.lines()[0].message.find("libm.so.6 lacks g_app_info_get_all"), std::string::npos)
        << log.lines()[0].message;
}

}  // namespace
}  // namespace nimbrel
