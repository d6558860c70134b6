// The simulated Focus store writing its documents on the program's file writer, as the program makes it.
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "platform/ClientSet.h"
#include "platform/files/BackgroundFileWriter.h"
#include "platform/files/LocalFileSystemClient.h"
#include "platform/focus/FocusStoreClientChooser.h"
#include "platform/simulated/SimulatedFocusDocuments.h"
#include "platform/simulated/SimulatedFocusStore.h"
#include "tests/support/DiskStall.h"
#include "tests/support/RecordingFileSystemClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

// A disk that takes its time over each write, so that a write still runs when the test goes on.
class SlowWritingFiles final : public FileSystemClient {
public:
    ReadResult read(const std::filesystem::path& file, std::size_t maximumSize) const override {
        return local_.read(file, maximumSize);
    }
    bool isSymbolicLink(const std::filesystem::path& file) const override { return local_.isSymbolicLink(file); }
    bool writeAtomically(const std::filesystem::path& file, const std::string& bytes) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return local_.writeAtomically(file, bytes);
    }
    bool move(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return local_.move(from, to);
    }
    bool copy(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return local_.copy(from, to);
    }
    bool remove(const std::filesystem::path& file) override { return local_.remove(file); }
    bool hasRoom(const std::filesystem::path& file) const override { return local_.hasRoom(file); }
    void removeTemporaryFiles(const std::filesystem::path& file) override { local_.removeTemporaryFiles(file); }

private:
    LocalFileSystemClient local_;
};

class SimulatedFocusStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SimulatedFocusStore> makeStore() {
        return std::make_unique<SimulatedFocusStore>(system, main, files, home.path(), writer);
    }
    static std::chrono::steady_clock::time_point deadline() {
        return std::chrono::steady_clock::now() + std::chrono::minutes(1);
    }
    // What every end of the program waits for.
    bool writerDone() { return writer->waitUntilWritten(deadline()); }
    void turnOn(const std::string& mode) {
        system.update([&](SimulatedSystemState& state) { state.focus.mode = mode; });
        main->runUntilIdle();
    }
    // The store's files hold exactly the documents of the system's Focus now, and nothing else.
    void expectCurrentDocuments() {
        const std::filesystem::path db = home.path() / "Library/DoNotDisturb/DB";
        EXPECT_EQ(testing_support::ScratchFolder::entriesOf(db),
                  (std::set<std::string>{"Assertions.json", "ModeConfigurations.json"}));
        EXPECT_EQ(testing_support::fileContent(db / "Assertions.json"),
                  SimulatedFocusDocuments::assertions(system.state().focus));
        EXPECT_EQ(testing_support::fileContent(db / "ModeConfigurations.json"),
                  SimulatedFocusDocuments::configurations(system.state().focus));
    }

    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    testing_support::ScratchFolder home;
    SimulatedSystem system;
    std::shared_ptr<ManualTimeSource> clock = std::make_shared<ManualTimeSource>();
    std::shared_ptr<FileSystemClient> files = std::make_shared<SlowWritingFiles>();
    std::shared_ptr<BackgroundFileWriter> writer = std::make_shared<BackgroundFileWriter>(files, clock);
};

// The store may go before its writes, which the end waits for on the writer.
TEST_F(SimulatedFocusStoreTest, AQuitRightAfterStartLeavesTheDocumentsWholeAndCurrent) {
    auto store = makeStore();
    turnOn("com.apple.focus.work");
    store.reset();
    ASSERT_TRUE(writerDone());
    expectCurrentDocuments();
}

// An end that leaves the running program as it is (the X server went away) waits only for the program's
// file writer: the store the program chose writes there.
TEST_F(SimulatedFocusStoreTest, TheProgramsStoreWritesOnTheFileWriterEveryEndWaitsFor) {
    ClientSet clients(ClientContext{.system = system,
                                    .simulatedRun = true,
                                    .mainExecutor = main,
                                    .files = files,
                                    .fileWriter = writer,
                                    .stateDirectory = home.path()});
    const auto store = clients.obtain<FocusStoreClient>();
    ASSERT_EQ(store->location().folder, home.path() / "SimulatedHome/Library/DoNotDisturb/DB");
    turnOn("com.apple.focus.work");
    ASSERT_TRUE(writerDone());
    const std::filesystem::path db = store->location().folder;
    EXPECT_EQ(testing_support::fileContent(db / "Assertions.json"),
              SimulatedFocusDocuments::assertions(system.state().focus));
}

// The store's home is the program's own folder: made open to the user only, and one that an earlier
// version made open to others is closed at the start; a link in its place, and the folder it leads to, are
// left as they are.
TEST_F(SimulatedFocusStoreTest, TheStoresHomeIsOpenToTheUserOnlyAndALinkInItsPlaceStays) {
    using std::filesystem::perms;
    const perms openToOthers = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                               perms::others_exec;
    enum class LeftThere { nothing, anOpenFolder, aLinkToAnOpenFolder };
    for (const LeftThere left : {LeftThere::nothing, LeftThere::anOpenFolder, LeftThere::aLinkToAnOpenFolder}) {
        const std::filesystem::path state = home.path() / std::to_string(static_cast<int>(left));
        const std::filesystem::path storeHome = state / "SimulatedHome";
        const std::filesystem::path elsewhere = state / "elsewhere";
        std::filesystem::create_directories(state);
        if (left == LeftThere::anOpenFolder) {
            std::filesystem::create_directory(storeHome);
            std::filesystem::permissions(storeHome, openToOthers);
        } else if (left == LeftThere::aLinkToAnOpenFolder) {
            std::filesystem::create_directory(elsewhere);
            std::filesystem::permissions(elsewhere, openToOthers);
            std::filesystem::create_directory_symlink(elsewhere, storeHome);
        }
        ClientSet clients(ClientContext{.system = system,
                                        .simulatedRun = true,
                                        .mainExecutor = main,
                                        .files = files,
                                        .fileWriter = writer,
                                        .stateDirectory = state});
        const auto store = clients.obtain<FocusStoreClient>();
        ASSERT_TRUE(store->waitUntilWritten(deadline()));

        const bool link = left == LeftThere::aLinkToAnOpenFolder;
        EXPECT_EQ(std::filesystem::is_symlink(storeHome), link) << storeHome;
        EXPECT_EQ(std::filesystem::status(storeHome).permissions(), link ? openToOthers : perms::owner_all)
            << storeHome;
    }
}

// A write that the end left to a disk that never finished it leaves its temporary file: the next start
// removes it.
TEST_F(SimulatedFocusStoreTest, TheTemporaryFilesOfAKilledWriteGoAtTheStart) {
    const std::filesystem::path db = home.path() / "Library/DoNotDisturb/DB";
    std::filesystem::create_directories(db);
    for (const char* name : {".Assertions.json.AbC123", ".ModeConfigurations.json.XyZ987"}) {
        testing_support::writeFile(db / name, "{");
    }
    const auto store = makeStore();
    ASSERT_TRUE(store->waitUntilWritten(deadline()));
    expectCurrentDocuments();
}

TEST_F(SimulatedFocusStoreTest, AReaderWaitingForTheWritesFindsTheNewestDocuments) {
    const auto store = makeStore();
    ASSERT_TRUE(store->waitUntilWritten(deadline()));
    expectCurrentDocuments();

    turnOn("com.apple.focus.sleep");
    ASSERT_TRUE(store->waitUntilWritten(deadline()));
    expectCurrentDocuments();

    system.update([](SimulatedSystemState& state) { state.focus.store = SimulatedFocusState::Store::absent; });
    main->runUntilIdle();
    ASSERT_TRUE(store->waitUntilWritten(deadline()));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "Library/DoNotDisturb/DB"));
}

// A disk that holds the writer: of the Focus states that wait, only the newest is written, once, and a
// wait for it ends at its deadline meanwhile.
TEST_F(SimulatedFocusStoreTest, OfTheStatesThatWaitOnlyTheNewestIsWritten) {
    const auto recording = std::make_shared<testing_support::RecordingFileSystemClient>();
    const auto heldWriter = std::make_shared<BackgroundFileWriter>(recording, clock);
    testing_support::DiskStall stall(*recording);
    heldWriter->write(home.path() / "held", "held");
    ASSERT_TRUE(stall.waitUntilStalled());

    SimulatedFocusStore store(system, main, recording, home.path(), heldWriter);
    for (const char* mode : {"mode.work", "mode.sleep", "mode.reading"})
        turnOn(mode);
    EXPECT_FALSE(store.waitUntilWritten(std::chrono::steady_clock::now() + std::chrono::milliseconds(50)));

    stall.release();
    ASSERT_TRUE(store.waitUntilWritten(deadline()));
    expectCurrentDocuments();
    EXPECT_EQ(recording->writes, 3) << "the held write and the two documents once";
}

}  // namespace
}  // namespace nimbrel
