#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/shelf/FileShelfHub.h"
#include "app/shelf/ShelfOpenPanel.h"
#include "core/concurrency/ObserverList.h"
#include "platform/shelf/ClipboardMonitor.h"
#include "platform/shelf/ShelfFileSystem.h"
#include "platform/shelf/ShelfThumbnailGenerator.h"
#include "platform/shelf/WorkspaceOpening.h"

namespace nimbrel::testing_support {

// A clipboard the test fills as another program would; it counts the reads of its text.
class FakeClipboardMonitor final : public ClipboardMonitor {
public:
    // Another program's copy: the content's types, its plain text and its URLs, then the change
    // announcement.
    void copy(std::set<std::string> typeNames, std::optional<std::string> text, std::vector<std::string> urls = {});

    std::uint64_t changeCount() const override { return changeCount_; }
    std::set<std::string> typeNames() const override { return typeNames_; }
    std::optional<std::string> plainText() const override;
    std::vector<std::string> urls() const override { return urls_; }
    bool writeText(const std::string& text) override;
    [[nodiscard]] Subscription addChangeObserver(std::function<void()> observer) override {
        return observers_.add(std::move(observer));
    }

    mutable int textReads = 0;
    bool refusesWrites = false;

private:
    std::uint64_t changeCount_ = 0;
    std::set<std::string> typeNames_;
    std::optional<std::string> text_;
    std::vector<std::string> urls_;
    ObserverList<void()> observers_;
};

// Records what the shelf opens and reveals; opening succeeds unless the file is named in `refused`.
class RecordingWorkspaceOpening final : public WorkspaceOpening {
public:
    bool open(const std::filesystem::path& file) override;
    void activateFileViewerSelecting(const std::vector<std::filesystem::path>& files) override {
        revealed.push_back(files);
    }

    std::vector<std::filesystem::path> opened;
    std::vector<std::vector<std::filesystem::path>> revealed;
    std::set<std::filesystem::path> refused;
};

// A thumbnail generator whose requests wait until the test answers them.
class ManualThumbnailGenerator final : public ShelfThumbnailGenerator {
public:
    struct Request {
        std::filesystem::path file;
        QSize pixelSize;
        Delivery delivery;
    };

    std::uint64_t request(const std::filesystem::path& file, QSize pixelSize, Delivery delivery) override;
    void cancel(std::uint64_t request) override { cancelled.insert(request); }
    QIcon icon(const std::filesystem::path& file) override;

    // Answers one request (cancelled ones too, as a generator whose work had begun would).
    void answer(std::uint64_t request, std::optional<QImage> image);

    std::map<std::uint64_t, Request> requests;
    std::set<std::uint64_t> cancelled;
    int iconRequests = 0;

private:
    std::uint64_t next_ = 0;
};

// The machine's file system as the shelf asks it, counting the questions; a test can hold every answer
// at a gate, as a network mount that hangs would.
class ShelfFileSystemStandIn final : public ShelfFileSystem {
public:
    std::optional<Entry> entry(const std::filesystem::path& path) const override;
    bool isPresent(const std::filesystem::path& path) const override;

    // From now on every answer waits until the gate opens.
    void closeGate();
    void openGate();
    // Whether a question waits at the closed gate now; any thread.
    bool isHoldingAnAnswer() const;
    int questionCount() const;

private:
    // Counts the question and waits at the gate.
    void ask() const;

    LocalShelfFileSystem disk_;
    mutable std::mutex mutex_;
    mutable std::condition_variable gateOpened_;
    bool gateClosed_ = false;
    mutable int holding_ = 0;
    mutable int questions_ = 0;
};

// An open dialog the test closes.
class ManualOpenPanel final : public ShelfOpenPanel {
public:
    void show(Completion completion) override {
        ++shown;
        completion_ = std::move(completion);
    }
    void raise() override { ++raised; }
    void close(std::optional<std::vector<std::filesystem::path>> picked) { completion_(std::move(picked)); }

    int shown = 0;
    int raised = 0;

private:
    Completion completion_;
};

// The desktop as a file shelf sees it, made of the stand-ins above.
struct ShelfDesktopStandIns {
    // What a shelf on these stand-ins is built on; it writes nothing to the clipboard.
    FileShelfHub::Dependencies dependencies(Executor& main, Executor& background, const ShelfFileSystem& files,
                                            const WallClock& clock);

    RecordingWorkspaceOpening workspace;
    ManualThumbnailGenerator thumbnails;
    ManualOpenPanel openPanel;
};

}  // namespace nimbrel::testing_support
