#include "tests/app/shelf/ShelfFakes.h"

#include <utility>

#include <QColor>
#include <QPixmap>

#include "platform/clipboard/ClipboardWriter.h"

namespace nimbrel::testing_support {

void FakeClipboardMonitor::copy(std::set<std::string> typeNames, std::optional<std::string> text,
                                std::vector<std::string> urls) {
    typeNames_ = std::move(typeNames);
    text_ = std::move(text);
    urls_ = std::move(urls);
    // Content and count change before the announcement, so an observer that reads back at once
    // sees the new copy.
    ++changeCount_;
    observers_.notify();
}

std::optional<std::string> FakeClipboardMonitor::plainText() const {
    ++textReads;
    return text_;
}

bool FakeClipboardMonitor::writeText(const std::string& text) {
    typeNames_ = {"text/plain", std::string(ClipboardWriter::originMimeType)};
    text_ = text;
    ++changeCount_;
    observers_.notify();
    return !refusesWrites;
}

bool RecordingWorkspaceOpening::open(const std::filesystem::path& file) {
    // Recorded before the refusal is decided, so refused files appear in the list as well.
    opened.push_back(file);
    return !refused.contains(file);
}

std::uint64_t ManualThumbnailGenerator::request(const std::filesystem::path& file, QSize pixelSize, Delivery delivery) {
    // Numbers start at 1, so 0 never names a request.
    requests.emplace(++next_, Request{file, pixelSize, std::move(delivery)});
    return next_;
}

QIcon ManualThumbnailGenerator::icon(const std::filesystem::path&) {
    ++iconRequests;
    QPixmap pixmap(4, 4);
    // The red value follows the count, so the first icons differ and a test can tell a new one
    // from one it was given before.
    pixmap.fill(QColor(iconRequests, 0, 0));
    return QIcon(pixmap);
}

void ManualThumbnailGenerator::answer(std::uint64_t request, std::optional<QImage> image) {
    // Throws for an unknown number. The request stays in the map after its answer.
    requests.at(request).delivery(std::move(image));
}

std::optional<ShelfFileSystem::Entry> ShelfFileSystemStandIn::entry(const std::filesystem::path& path) const {
    // The disk is read after the wait, so a held answer shows the files as they are once the gate
    // has opened.
    ask();
    return disk_.entry(path);
}

bool ShelfFileSystemStandIn::isPresent(const std::filesystem::path& path) const {
    ask();
    return disk_.isPresent(path);
}

void ShelfFileSystemStandIn::ask() const {
    std::unique_lock lock(mutex_);
    ++questions_;
    ++holding_;
    // Waiting releases the mutex, so other threads can still count questions or open the gate.
    gateOpened_.wait(lock, [this] { return !gateClosed_; });
    --holding_;
}

void ShelfFileSystemStandIn::closeGate() {
    std::lock_guard lock(mutex_);
    gateClosed_ = true;
}

void ShelfFileSystemStandIn::openGate() {
    {
        std::lock_guard lock(mutex_);
        gateClosed_ = false;
    }
    // Notified after the lock is released, so woken threads need not wait for it.
    gateOpened_.notify_all();
}

bool ShelfFileSystemStandIn::isHoldingAnAnswer() const {
    std::lock_guard lock(mutex_);
    // A waiter stays counted until it wakes, so the gate is checked too: just after opening, the
    // count alone would still say yes.
    return holding_ > 0 && gateClosed_;
}

int ShelfFileSystemStandIn::questionCount() const {
    std::lock_guard lock(mutex_);
    return questions_;
}

FileShelfHub::Dependencies ShelfDesktopStandIns::dependencies(Executor& main, Executor& background,
                                                              const ShelfFileSystem& files, const WallClock& clock) {
    return {.workspace = workspace,
            .thumbnailGenerator = thumbnails,
            .openPanel = openPanel,
            .writeFilesToClipboard = {},
            .main = main,
            .background = background,
            .files = files,
            .clock = clock};
}

}  // namespace nimbrel::testing_support
