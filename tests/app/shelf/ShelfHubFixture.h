#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <QList>
#include <QUrl>

#include "app/shelf/FileShelfHub.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualWallClock.h"
#include "tests/app/shelf/ShelfFakes.h"
#include "tests/support/RecordingWorkspaceClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel::testing_support {

// A shelf of the given capacity over files of a scratch folder, fakes of the desktop and executors the
// test runs by hand; the background probe is the shelf's own unless the test replaces `probe`.
class ShelfHubTest : public ::testing::Test {
public:
    explicit ShelfHubTest(int capacity = 8);

    // A file of the scratch folder, made with some bytes.
    std::filesystem::path file(const std::string& name);
    QUrl url(const std::string& name) { return QUrl::fromLocalFile(QString::fromStdString(file(name).string())); }
    QList<QUrl> urls(const std::vector<std::string>& names);
    // The ids of the shelf's items, in shelf order.
    std::vector<std::string> ids() const;
    std::string id(const std::string& name) const {
        return (std::filesystem::canonical(folder.path()) / name).string();
    }
    const FileShelfItem& item(const std::string& name) const;

    ScratchFolder folder;
    ManualExecutor main;
    ManualExecutor background;
    ManualWallClock clock{WallInstant::fromEpoch(Duration::seconds(1'700'000'000))};
    RecordingWorkspaceOpening workspace;
    RecordingWorkspaceClient applications;
    ManualThumbnailGenerator thumbnails;
    ManualOpenPanel openPanel;
    std::vector<std::vector<std::filesystem::path>> clipboardWrites;
    bool clipboardAccepts = true;
    int probeCalls = 0;
    // What the background probe answers; the shelf's own rule while empty.
    std::function<std::set<std::string>(const FileShelfHub::Paths&)> probe;
    FileShelfHub hub;
};

}  // namespace nimbrel::testing_support
