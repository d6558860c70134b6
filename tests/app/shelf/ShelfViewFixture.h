#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>

#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/design/HUDNavigationModel.h"
#include "app/shelf/ClipboardHistoryHub.h"
#include "app/shelf/FileShelfHub.h"
#include "app/shelf/ShelfOpenPanel.h"
#include "app/shelf/ShelfViewEnvironment.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/concurrency/ObserverList.h"
#include "core/settings/AppearanceSettings.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "platform/shelf/ClipboardMonitor.h"
#include "platform/shelf/ShelfFileSystem.h"
#include "platform/shelf/ShelfThumbnailGenerator.h"
#include "platform/shelf/WorkspaceOpening.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingWorkspaceClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel::testing_support {

// What the shelf opened and revealed.
class ShelfViewWorkspace final : public WorkspaceOpening {
public:
    bool open(const std::filesystem::path& file) override {
        opened.push_back(file);
        return true;
    }
    void activateFileViewerSelecting(const std::vector<std::filesystem::path>& files) override {
        revealed.push_back(files);
    }

    std::vector<std::filesystem::path> opened;
    std::vector<std::vector<std::filesystem::path>> revealed;
};

// Thumbnails that never arrive, and no icons: the cards draw their empty frame.
class ShelfViewThumbnails final : public ShelfThumbnailGenerator {
public:
    std::uint64_t request(const std::filesystem::path&, QSize, Delivery) override { return ++requests; }
    void cancel(std::uint64_t) override {}
    QIcon icon(const std::filesystem::path&) override { return {}; }

    std::uint64_t requests = 0;
};

// An open dialog that the test answers.
class ShelfViewOpenPanel final : public ShelfOpenPanel {
public:
    void show(Completion completion) override {
        ++shows;
        pending = std::move(completion);
    }
    void raise() override {}

    int shows = 0;
    Completion pending;
};

// The clipboard: what the history wrote back, and copies the test makes.
class ShelfViewClipboard final : public ClipboardMonitor {
public:
    std::uint64_t changeCount() const override { return changes; }
    std::set<std::string> typeNames() const override { return types; }
    std::optional<std::string> plainText() const override { return text; }
    std::vector<std::string> urls() const override { return {}; }
    bool writeText(const std::string& newText) override;
    Subscription addChangeObserver(std::function<void()> observer) override {
        return observers.add(std::move(observer));
    }

    // Another program copies `copied`.
    void copy(const std::string& copied);

    std::uint64_t changes = 0;
    std::set<std::string> types;
    std::optional<std::string> text;
    std::vector<std::string> written;
    ObserverList<void()> observers;
};

// The Shelf page's views over real hubs with hand-run executors and clocks, a scratch folder for files
// and recording stand-ins for the desktop; the page's environment as the expanded island builds it.
class ShelfViewFixture : public testing::Test {
protected:
    ShelfViewFixture();

    ShelfViewEnvironment environment();
    // A file of `size` bytes in the scratch folder.
    std::filesystem::path makeFile(const std::string& name, std::size_t size = 3);
    // Files added as the island's drop does, with the shelf's work run to its end.
    void dropFiles(const std::vector<std::string>& names);
    // Runs the hubs' main and background work until nothing is left.
    void settle();
    void setAnimation(AnimationIntensity intensity);
    // Runs this many seconds of frames.
    void runFrames(double seconds);
    // The named actions assistive technologies find on the widget, and one of them run as they run it.
    static QStringList accessibleActions(QWidget& widget);
    static void performAccessibleAction(QWidget& widget, const QString& name);

    QApplication& application = qtApplication();
    ScratchFolder folder;
    ManualExecutor main;
    ManualExecutor background;
    LocalShelfFileSystem disk;
    ManualWallClock wallClock{WallInstant::referenceDate()};
    ManualTimeSource continuousClock;
    ShelfViewWorkspace workspaceOpening;
    ShelfViewThumbnails thumbnails;
    ShelfViewOpenPanel openPanel;
    std::vector<std::vector<std::filesystem::path>> copiedFiles;
    FileShelfHub fileHub;
    ShelfViewClipboard clipboard;
    RecordingWorkspaceClient workspace;
    ClipboardHistoryHub clipboardHub{12, clipboard, workspace, wallClock};
    ComponentRegistry owners;
    ActionDispatcher dispatcher{workspace, owners};
    FakeSystemAppearance systemAppearance;
    AppearanceSettings appearanceSettings;
    AppearanceModel appearance{systemAppearance};
    FrameClock frames;
    HUDNavigationModel navigation;
    ObservableValue<bool> dropTargeted{false};
    std::vector<std::pair<std::string, double>> exclusions;
};

}  // namespace nimbrel::testing_support
