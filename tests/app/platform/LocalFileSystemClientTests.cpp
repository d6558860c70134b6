/*
 * Runs LocalFileSystemClient against real files in a scratch folder and checks its answers
 * together with what is left on disk. Reads separate a missing file from one that fails; atomic
 * writes go through links, keep modes and leave no temporary file, which directory listings
 * confirm. Room is tested on small private tmpfs mounts, filled or remounted for the purpose.
 * Tidying depends on how a folder is reached, and the base folders given to the constructor decide
 * which links are accepted.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/files/FileDescriptor.h"
#include "platform/files/LocalFileSystemClient.h"
#include "tests/support/HostileStandIns.h"
#include "tests/support/PrivateTmpfs.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using Status = FileSystemClient::ReadResult::Status;
using testing_support::fileContent;
using testing_support::writeFile;

// GoogleTest builds a new fixture for each test, so no test shares its folder object with another.
// The client is made without naming a base folder, which matters to removeTemporaryFiles.
class LocalFileSystemClientTest : public ::testing::Test {
protected:
    testing_support::ScratchFolder folder;
    LocalFileSystemClient files;
};

TEST_F(LocalFileSystemClientTest, ReadTellsAMissingFileFromOneThatCannotBeRead) {
    writeFile(folder / "file", std::string("a\0b", 3));
    writeFile(folder / "empty", "");
    std::filesystem::create_directory(folder / "folder");

    EXPECT_EQ(files.read(folder / "file").status, Status::read);
    EXPECT_EQ(files.read(folder / "file").bytes, std::string("a\0b", 3));
    EXPECT_EQ(files.read(folder / "empty").status, Status::read);
    EXPECT_EQ(files.read(folder / "absent").status, Status::missing);
    // Nothing along this path exists, so it is missing. A path below a regular file, as in the
    // last check, counts as failed instead.
    EXPECT_EQ(files.read(folder / "absent" / "below").status, Status::missing);
    EXPECT_EQ(files.read(folder / "folder").status, Status::failed);
    EXPECT_EQ(files.read(folder / "file" / "below").status, Status::failed);
}

TEST_F(LocalFileSystemClientTest, ReadRefusesAtOnceWhatIsNotARegularFileOfBoundedSize) {
    for (const auto& standIn : testing_support::hostileStandIns()) {
        const auto file = folder / "file";
        standIn.place(file);
        EXPECT_EQ(files.read(file).status, Status::failed) << standIn.name;
        EXPECT_TRUE(standIn.isInPlace(file)) << standIn.name;
        std::filesystem::remove(file);
    }

    writeFile(folder / "ten", "0123456789");
    // The limit is inclusive: ten bytes pass a limit of 10 and fail at 9. A limit of 0 is a real
    // limit too, not a way to ask for none.
    EXPECT_EQ(files.read(folder / "ten", 10).bytes, "0123456789");
    EXPECT_EQ(files.read(folder / "ten", 9).status, Status::failed) << "a caller's own limit";
    EXPECT_EQ(files.read(folder / "ten", 0).status, Status::failed);
}

TEST_F(LocalFileSystemClientTest, AnAtomicWriteReplacesTheFileWholeOrLeavesEverythingAsItWas) {
    EXPECT_TRUE(files.writeAtomically(folder / "file", "first"));
    EXPECT_TRUE(files.writeAtomically(folder / "file", "second"));
    EXPECT_EQ(fileContent(folder / "file"), "second");
    // A file that did not exist before is made readable and writable by its owner alone, 0600, and
    // the second write keeps that.
    EXPECT_EQ(std::filesystem::status(folder / "file").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    std::filesystem::create_directory(folder / "taken");
    writeFile(folder / "taken" / "inside", "x");
    EXPECT_FALSE(files.writeAtomically(folder / "taken", "bytes"));
    EXPECT_FALSE(files.writeAtomically(folder / "absent" / "file", "bytes"));
    ::mkfifo((folder / "pipe").c_str(), 0600);
    // rename() would replace a pipe without complaint, so the refusal has to come from a look at
    // what the target is.
    EXPECT_FALSE(files.writeAtomically(folder / "pipe", "bytes"));
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe"));
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"file", "pipe", "taken"})) << "no temporary file left";
}

// Room is told from the file system's counts alone; where they tell nothing, there is room.
TEST_F(LocalFileSystemClientTest, RoomIsToldWithoutWritingAndIsThereWhereTheCountsTellNothing) {
    writeFile(folder / "file", "bytes");
    EXPECT_TRUE(files.hasRoom(folder / "file"));
    EXPECT_TRUE(files.hasRoom(folder / "absent")) << "the folder's file system";
    EXPECT_TRUE(files.hasRoom(folder / "absent" / "file")) << "no folder yet";
    EXPECT_TRUE(files.hasRoom("/proc/self/status")) << "a file system that counts no room";
    EXPECT_EQ(folder.entries(), std::set<std::string>{"file"});
}

// Fills the file system at `folder` with one file until no block is left.
void takeEveryBlock(const std::filesystem::path& folder) {
    const FileDescriptor file(::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    const std::string page(4096, 'x');
    // Each pass asks for one 4096-byte page more. The loop ends at the first write that fails, and
    // does not start if the file could not be opened.
    bool written = file.isValid();
    while (written)
        written = ::write(file.get(), page.data(), page.size()) > 0;
}

// Fills the file system at `folder` with empty files until no file is left.
void takeEveryFile(const std::filesystem::path& folder) {
    // An empty file takes no data block but does take an inode, which its name keeps in use, so
    // files 0, 1, 2 and on are made until open() fails. The loop has no other end and needs a file
    // system with a small inode limit.
    bool made = true;
    for (int index = 0; made; ++index)
        made = FileDescriptor(::open((folder / std::to_string(index)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600))
                   .isValid();
}

void mountReadOnly(const std::filesystem::path& folder) {
    ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
}

// A file system that tells it has no room for another file: none where no block or no file is free, or where it
// is mounted read-only.
TEST_F(LocalFileSystemClientTest, RoomIsMissingWhereNoBlockOrFileIsFreeOrTheFileSystemIsReadOnly) {
    struct Case {
        const char* name;
        // The tmpfs's size and number of files.
        const char* options;
        std::function<void(const std::filesystem::path&)> change;
        bool room;
    };
    // Each full case runs out of one thing only: a single filler file uses up 64k while inodes
    // remain, and empty files use up 8 inodes while blocks remain. The first case, with no change
    // made, shows that such a mount has room to begin with.
    const Case cases[] = {
        {"room", "size=1m,nr_inodes=64", {}, true},
        {"no block free", "size=64k,nr_inodes=64", takeEveryBlock, false},
        {"no file free", "size=1m,nr_inodes=8", takeEveryFile, false},
        {"read-only", "size=1m,nr_inodes=64", mountReadOnly, false},
    };
    for (const auto& [name, options, change, room] : cases) {
        const auto disk = folder / name;
        std::filesystem::create_directory(disk);
        const std::string failure = testing_support::withPrivateTmpfs(disk, options, [&] {
            if (change) change(disk);
            EXPECT_EQ(files.hasRoom(disk / "file"), room) << name;
        });
        // GTEST_SKIP returns from the whole test, so the cases after this one are skipped as well.
        if (!failure.empty()) GTEST_SKIP() << failure;
    }
}

TEST_F(LocalFileSystemClientTest, AWriteOfTheBytesTheFileHoldsLeavesItUntouched) {
    ASSERT_TRUE(files.writeAtomically(folder / "file", "constant"));
    // A second name for the file: a new file renamed over "file" would leave it alone.
    std::filesystem::create_hard_link(folder / "file", folder / "witness");
    EXPECT_TRUE(files.writeAtomically(folder / "file", "constant"));
    EXPECT_EQ(std::filesystem::hard_link_count(folder / "file"), 2U) << "the same file";
    // Each write meets what the one before it left: 16 bytes over 8, then 7 over 16, of which they
    // are the beginning, then 8 over 7. A comparison that stopped at the shorter length would miss
    // the first two.
    for (const std::string other : {"constant, longer", "constan", "CONSTANT"}) {
        EXPECT_TRUE(files.writeAtomically(folder / "file", other)) << other;
        EXPECT_EQ(fileContent(folder / "file"), other);
        EXPECT_EQ(std::filesystem::hard_link_count(folder / "file"), 1U) << other;
    }
    EXPECT_EQ(fileContent(folder / "witness"), "constant");
}

TEST_F(LocalFileSystemClientTest, AWriteThroughALinkReplacesTheLinksTargetAndKeepsTheLink) {
    std::filesystem::create_directory(folder / "real");
    writeFile(folder / "real" / "target", "old");
    struct Case {
        const char* name;
        std::filesystem::path linkTo;
        std::filesystem::path target;
    };
    const Case cases[] = {
        {"a relative link", "real/target", folder / "real" / "target"},
        {"an absolute link", folder / "real" / "target", folder / "real" / "target"},
        {"a link to a link", "relative", folder / "real" / "target"},
        {"a dangling link, written through", "real/absent", folder / "real" / "absent"},
    };
    // This has to exist before the loop: the third case goes from file to relative to real/target.
    std::filesystem::create_symlink("real/target", folder / "relative");
    for (const auto& [name, linkTo, target] : cases) {
        std::filesystem::create_symlink(linkTo, folder / "file");
        // The case's name is the content, so each write differs from what the target held and
        // cannot pass on an earlier case's bytes.
        EXPECT_TRUE(files.writeAtomically(folder / "file", name)) << name;
        EXPECT_EQ(std::filesystem::read_symlink(folder / "file"), linkTo) << name;
        EXPECT_EQ(fileContent(target), name) << name;
        std::filesystem::remove(folder / "file");
    }
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"real", "relative"})) << "no temporary file left";
    EXPECT_EQ(testing_support::ScratchFolder::entriesOf(folder / "real"), (std::set<std::string>{"absent", "target"}));

    // A link to itself never resolves to a target, so the write fails and must not rename a new
    // file over the link.
    std::filesystem::create_symlink("loop", folder / "loop");
    EXPECT_FALSE(files.writeAtomically(folder / "loop", "bytes"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "loop"));
}

TEST_F(LocalFileSystemClientTest, AReplacedFileKeepsItsModeDirectlyOrThroughALink) {
    const auto modeOf = [](const std::filesystem::path& file) {
        return std::filesystem::status(file).permissions() & std::filesystem::perms::all;
    };
    using std::filesystem::perms;
    // The modes are 0644 behind the link and 0640 directly, both unlike the 0600 of a new file, so
    // a mode that was not carried over would show.
    std::filesystem::create_directory(folder / "real");
    writeFile(folder / "real" / "shared", "old");
    std::filesystem::permissions(folder / "real" / "shared",
                                 perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    std::filesystem::create_symlink("real/shared", folder / "linked");
    writeFile(folder / "plain", "old");
    std::filesystem::permissions(folder / "plain", perms::owner_read | perms::owner_write | perms::group_read);

    EXPECT_TRUE(files.writeAtomically(folder / "linked", "new"));
    EXPECT_TRUE(files.writeAtomically(folder / "plain", "new"));
    EXPECT_EQ(modeOf(folder / "real" / "shared"),
              perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    EXPECT_EQ(modeOf(folder / "plain"), perms::owner_read | perms::owner_write | perms::group_read);
    EXPECT_EQ(fileContent(folder / "real" / "shared"), "new");
    EXPECT_EQ(fileContent(folder / "plain"), "new");
}

TEST_F(LocalFileSystemClientTest, RemovesOnlyRegularFilesNamedAsItsOwnTemporaryFiles) {
    std::filesystem::create_directory(folder / "real");
    writeFile(folder / "outside", "kept");
    // A temporary name is a dot, the file's name, a dot and six letters or digits. AbC123 fits and
    // goes; five or seven characters, a hyphen, a missing first dot or another file's name each
    // keep a file in place.
    for (const char* name :
         {".settings.json.AbC123", ".settings.json.AbC12", ".settings.json.AbC1234", ".settings.json.AbC-23",
          "settings.json.AbC123", ".timer.json.AbC123", "real/.settings.json.XyZ987", "real/.settings.json.XyZ98"}) {
        writeFile(folder / name, "x");
    }
    // A file of another user, where this process can give one away (as root); else the user's own.
    writeFile(folder / ".settings.json.Oth123", "x");
    // Giving a file away needs privilege. Where chown succeeds, the file is another user's and
    // must stay; where it fails, the file is the user's own, fits the pattern and must go.
    const bool ofAnotherUser = ::chown((folder / ".settings.json.Oth123").c_str(), ::geteuid() + 1, -1) == 0;
    // This link, the folder and the pipe all carry fitting names, so only their type can keep
    // them.
    std::filesystem::create_symlink(folder / "outside", folder / ".settings.json.Lnk123");
    std::filesystem::create_directory(folder / ".settings.json.Dir123");
    ::mkfifo((folder / ".settings.json.Fif123").c_str(), 0600);
    // The search is made beside this link and not beside its target, so the fitting file in real
    // stays. That the link dangles is no obstacle.
    std::filesystem::create_symlink("real/settings.json", folder / "settings.json");
    std::filesystem::create_symlink("real", folder / "linked");

    files.removeTemporaryFiles(folder / "settings.json");
    files.removeTemporaryFiles(folder / "linked" / "settings.json");

    std::set<std::string> left = folder.entries();
    // erase() returns how many entries it took out, so this checks the file and also drops it from
    // the set, which then compares the same with or without privilege.
    EXPECT_EQ(left.erase(".settings.json.Oth123"), ofAnotherUser ? 1U : 0U) << "only another user's file stays";
    EXPECT_EQ(left, (std::set<std::string>{".settings.json.AbC12", ".settings.json.AbC1234", ".settings.json.AbC-23",
                                           "settings.json.AbC123", ".timer.json.AbC123", ".settings.json.Lnk123",
                                           ".settings.json.Dir123", ".settings.json.Fif123", "outside", "real",
                                           "settings.json", "linked"}));
    EXPECT_EQ(testing_support::ScratchFolder::entriesOf(folder / "real"),
              (std::set<std::string>{".settings.json.XyZ987", ".settings.json.XyZ98"}))
        << "beside the link's target, and in a folder linked in, which may be another program's, nothing goes";
    EXPECT_EQ(fileContent(folder / "outside"), "kept");
}

// The program's folders as a base folder holds them ("home/base/Nimbrel/Simulated"), reached through a
// link at one level or at none. A link at the base or above it (a home folder, or /home, kept elsewhere)
// is the person's layout; one below it may lead to another program's folder, where nothing goes. A
// folder that no base holds is reached without a link at any level, or left alone.
TEST(LocalFileSystemClientTidying, NothingIsRemovedInAFolderReachedThroughALinkBelowItsBase) {
    const std::filesystem::path base = "home/base";
    const std::filesystem::path programFolder = base / "Nimbrel/Simulated";
    struct Case {
        const char* linked;
        bool baseHoldsIt;
        bool removed;
    };
    for (const auto& [linked, baseHoldsIt, removed] : {
             Case{"", true, true},
             Case{"home", true, true},
             Case{"home/base", true, true},
             Case{"home/base/Nimbrel", true, false},
             Case{"home/base/Nimbrel/Simulated", true, false},
             Case{"", false, true},
             Case{"home", false, false},
         }) {
        const testing_support::ScratchFolder place;
        const std::filesystem::path leftover = place / "real" / programFolder / ".settings.json.AbC123";
        std::filesystem::create_directories(leftover.parent_path());
        writeFile(leftover, "x");
        // The same folders, with a link to the real one at `linked`.
        std::filesystem::path reached = place / "real";
        if (*linked != '\0') {
            reached = place / "reached";
            // For home/base/Nimbrel this makes reached/home/base as real folders, in which Nimbrel
            // then links to real/home/base/Nimbrel; the levels below are seen through that one
            // link.
            std::filesystem::create_directories((reached / linked).parent_path());
            std::filesystem::create_directory_symlink(place / "real" / linked, reached / linked);
        }
        // The base is given as it is reached, link included. The same link at home is accepted
        // when the base is named and refused when none is.
        LocalFileSystemClient files(baseHoldsIt ? std::vector{reached / base} : std::vector<std::filesystem::path>{});

        // settings.json does not exist here; its path only says which folder to look in and which
        // names to match.
        files.removeTemporaryFiles(reached / programFolder / "settings.json");

        EXPECT_EQ(std::filesystem::exists(leftover), !removed)
            << "a link at \"" << linked << '"' << (baseHoldsIt ? "" : ", no base holding it");
    }
}

TEST_F(LocalFileSystemClientTest, MoveAndCopyNeverReplaceAnExistingFile) {
    writeFile(folder / "source", "bytes");
    writeFile(folder / "existing", "keep");

    // rename() replaces an existing file silently, so a move has to rule that out itself.
    EXPECT_FALSE(files.move(folder / "source", folder / "existing"));
    EXPECT_FALSE(files.copy(folder / "source", folder / "existing"));
    EXPECT_EQ(fileContent(folder / "existing"), "keep");

    EXPECT_TRUE(files.copy(folder / "source", folder / "copied"));
    EXPECT_EQ(fileContent(folder / "copied"), "bytes");
    EXPECT_TRUE(files.move(folder / "source", folder / "moved"));
    EXPECT_EQ(fileContent(folder / "moved"), "bytes");
    EXPECT_FALSE(std::filesystem::exists(folder / "source"));
    EXPECT_FALSE(files.move(folder / "source", folder / "again"));

    EXPECT_TRUE(files.remove(folder / "moved"));
    EXPECT_FALSE(files.remove(folder / "moved"));
}

TEST_F(LocalFileSystemClientTest, ALinkIsNeverMovedSoThatItIsCopiedAside) {
    writeFile(folder / "target", "bytes");
    std::filesystem::create_symlink("target", folder / "link");
    // Renaming would carry the link itself, and its relative text would lead elsewhere from
    // another folder.
    EXPECT_FALSE(files.move(folder / "link", folder / "moved"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link"));
    // The copy follows the link and makes a regular file of the target's bytes, which no longer
    // depends on the link.
    EXPECT_TRUE(files.copy(folder / "link", folder / "copied"));
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "copied"));
    EXPECT_EQ(fileContent(folder / "copied"), "bytes");
}

}  // namespace
}  // namespace nimbrel
