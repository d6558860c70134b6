#include <gtest/gtest.h>

#include "platform/LocalFileSystemClient.h"
#include "tests/app/shell/FileTestSupport.h"

namespace nimbrel {
namespace {

using Status = FileSystemClient::ReadResult::Status;
using testing_support::fileContent;
using testing_support::writeFile;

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
    EXPECT_EQ(files.read(folder / "ten", 10).bytes, "0123456789");
    EXPECT_EQ(files.read(folder / "ten", 9).status, Status::failed) << "a caller's own limit";
    EXPECT_EQ(files.read(folder / "ten", 0).status, Status::failed);
}

TEST_F(LocalFileSystemClientTest, AnAtomicWriteReplacesTheFileWholeOrLeavesEverythingAsItWas) {
    EXPECT_TRUE(files.writeAtomically(folder / "file", "first"));
    EXPECT_TRUE(files.writeAtomically(folder / "file", "second"));
    EXPECT_EQ(fileContent(folder / "file"), "second");
    EXPECT_EQ(std::filesystem::status(folder / "file").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    std::filesystem::create_directory(folder / "taken");
    writeFile(folder / "taken" / "inside", "x");
    EXPECT_FALSE(files.writeAtomically(folder / "taken", "bytes"));
    EXPECT_FALSE(files.writeAtomically(folder / "absent" / "file", "bytes"));
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"file", "taken"})) << "no temporary file left";
}

TEST_F(LocalFileSystemClientTest, MoveAndCopyNeverReplaceAnExistingFile) {
    writeFile(folder / "source", "bytes");
    writeFile(folder / "existing", "keep");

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

}  // namespace
}  // namespace nimbrel
