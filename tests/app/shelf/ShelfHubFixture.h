#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/shelf/FileShelfHub.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualWallClock.h"
#include "tests/app/shelf/ShelfFakes.h"
#include "tests/support/RecordingWorkspaceClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel::testing_support {

// A shelf of the given capacity over files of a scratch folder, the disk through a stand-in that counts
// the questions, fakes of the desktop and executors the test runs by hand.
class ShelfHubTest : public ::testing::Test {
public:
    explicit ShelfHubTest(int capacity = 8);

    // A file of the scratch folder, made with some bytes.
    std::filesystem::path file(const std::string& name);
    // Files of the scratch folder, made as `file` makes them.
    FileShelfHub::Paths files(const std::vector<std::string>& names);
    // Adds the files as a drop does, and lets the shelf's work run to its end.
    void add(const std::vector<std::string>& names);
    // Runs the main and background work until none is left.
    void settle();
    // The ids of the shelf's items, in shelf order.
    std::vector<std::string> ids() const;
    std::string id(const std::string& name) const {
        return (std::filesystem::canonical(folder.path()) / name).string();
    }
    const FileShelfItem& item(const std::string& name) const;

    ScratchFolder folder;
    ManualExecutor main;
    ManualExecutor background;
    ShelfFileSystemStandIn disk;
    ManualWallClock clock{WallInstant::fromEpoch(Duration::seconds(1'700'000'000))};
    RecordingWorkspaceOpening workspace;
    RecordingWorkspaceClient applications;
    ManualThumbnailGenerator thumbnails;
    ManualOpenPanel openPanel;
    std::vector<std::vector<std::filesystem::path>> clipboardWrites;
    FileShelfHub hub;
};

}  // namespace nimbrel::testing_support
