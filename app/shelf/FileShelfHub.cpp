#include "app/shelf/FileShelfHub.h"

#include <algorithm>
#include <utility>

#include "app/shelf/ShelfOpenPanel.h"
#include "platform/WorkspaceClient.h"
#include "platform/shelf/ShelfFiles.h"
#include "platform/shelf/WorkspaceOpening.h"

namespace nimbrel {
namespace {

FileShelfHub::IDs idsOf(const std::vector<FileShelfItem>& items) {
    FileShelfHub::IDs ids;
    for (const auto& item : items) {
        ids.insert(item.id);
    }
    return ids;
}

std::vector<std::filesystem::path> pathsOf(const std::vector<FileShelfItem>& items) {
    std::vector<std::filesystem::path> paths;
    paths.reserve(items.size());
    for (const auto& item : items) {
        paths.push_back(item.url);
    }
    return paths;
}

QList<QUrl> urlsOf(const FileShelfHub::Paths& files) {
    QList<QUrl> urls;
    urls.reserve(static_cast<qsizetype>(files.size()));
    for (const auto& file : files) {
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    }
    return urls;
}

}  // namespace

FileShelfHub::FileShelfHub(int maximumItemCount, Dependencies dependencies)
    : maximumItemCount_(std::max(maximumItemCount, 1)),
      thumbnails_(dependencies.thumbnailGenerator, dependencies.main, dependencies.thumbnailScale),
      workspace_(dependencies.workspace),
      openPanel_(dependencies.openPanel),
      applications_(dependencies.applications),
      ownApplication_(std::move(dependencies.ownApplication)),
      writeFilesToClipboard_(std::move(dependencies.writeFilesToClipboard)),
      main_(dependencies.main),
      background_(dependencies.background),
      clock_(dependencies.clock),
      missingPathProbe_(dependencies.missingPathProbe ? std::move(dependencies.missingPathProbe)
                                                      : MissingPathProbe(&ShelfFiles::missingPaths)),
      self_(std::make_shared<FileShelfHub*>(this)) {}

FileShelfHub::~FileShelfHub() = default;

// --- Adding ---------------------------------------------------------------------------------------------

int FileShelfHub::add(const QList<QUrl>& urls) {
    affinity_.check();
    std::vector<std::filesystem::path> accepted;
    IDs seen;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            continue;
        }
        const auto candidate = ShelfFiles::resolved(std::filesystem::path(url.toLocalFile().toStdString()));
        if (!candidate || !ShelfFiles::isPresent(*candidate) || !seen.insert(candidate->string()).second) {
            continue;
        }
        accepted.push_back(*candidate);
    }
    const int inputCount = static_cast<int>(urls.size());
    const int acceptedCount = static_cast<int>(accepted.size());
    if (accepted.empty()) {
        lastAddResult_.set(FileShelfAddResult{.acceptedCount = 0,
                                              .visibleAcceptedCount = 0,
                                              .rejectedCount = inputCount,
                                              .overflowCount = 0,
                                              .displacedCount = 0});
        return 0;
    }
    const auto& current = items_.value();
    std::vector<FileShelfItem> kept;
    for (const auto& item : current) {
        if (!seen.contains(item.id)) {
            kept.push_back(item);
        }
    }
    const WallInstant now = clock_.now();
    const IDs oldIDs = idsOf(current);
    std::vector<FileShelfItem> updated;
    for (const auto& path : accepted) {
        const auto facts = ShelfFiles::facts(path);
        updated.push_back(FileShelfItem{path.string(), path, now, facts.isDirectory, facts.byteSize});
    }
    const int keptCount = static_cast<int>(kept.size());
    updated.insert(updated.end(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    updated.resize(std::min(updated.size(), static_cast<std::size_t>(maximumItemCount_)));
    items_.set(std::move(updated));
    ++itemsGeneration_;
    // Pictures of items that fell off, and of files added again (they may have changed), are made anew.
    const IDs onShelf = idsOf(items_.value());
    IDs forgotten;
    for (const auto& id : oldIDs) {
        if (!onShelf.contains(id) || seen.contains(id)) {
            forgotten.insert(id);
        }
    }
    thumbnails_.forget(forgotten);
    const int visible = std::min(acceptedCount, maximumItemCount_);
    lastAddResult_.set(FileShelfAddResult{
        .acceptedCount = acceptedCount,
        .visibleAcceptedCount = visible,
        .rejectedCount = std::max(inputCount - acceptedCount, 0),
        .overflowCount = acceptedCount - visible,
        .displacedCount = std::max(keptCount - (maximumItemCount_ - visible), 0),
    });
    pruneSelection();
    return acceptedCount;
}

bool FileShelfHub::add(const QUrl& url) {
    return add(QList<QUrl>{url}) > 0;
}

void FileShelfHub::add(const Paths& files) {
    add(urlsOf(files));
}

void FileShelfHub::addFromOpenPanel() {
    affinity_.check();
    if (openPanelIsActive_) {
        openPanel_.raise();
        return;
    }
    openPanelIsActive_ = true;
    std::optional<std::string> previousFront = applications_ ? applications_->frontmostApplication() : std::nullopt;
    std::weak_ptr<FileShelfHub*> weakSelf = self_;
    openPanel_.show([weakSelf, previousFront = std::move(previousFront)](std::optional<Paths> picked) {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        FileShelfHub& hub = **self;
        hub.openPanelIsActive_ = false;
        const int accepted = picked ? hub.add(urlsOf(*picked)) : 0;
        if (previousFront && *previousFront != hub.ownApplication_) {
            hub.applications_->activateApplication(*previousFront);
        }
        if (hub.onOpenPanelFinished_) {
            hub.onOpenPanelFinished_(accepted);
        }
    });
}

void FileShelfHub::setOnOpenPanelFinished(std::function<void(int)> callback) {
    onOpenPanelFinished_ = std::move(callback);
}

// --- Removing -------------------------------------------------------------------------------------------

void FileShelfHub::remove(const IDs& ids) {
    affinity_.check();
    if (ids.empty()) {
        return;
    }
    auto items = items_.value();
    const auto before = items.size();
    std::erase_if(items, [&](const FileShelfItem& item) { return ids.contains(item.id); });
    if (items.size() != before) {
        ++itemsGeneration_;
    }
    items_.set(std::move(items));
    thumbnails_.forget(ids);
    lastAddResult_.set(std::nullopt);
    pruneSelection();
}

void FileShelfHub::remove(const std::string& id) {
    remove(IDs{id});
}

void FileShelfHub::remove(const FileShelfItem& item) {
    remove(IDs{item.id});
}

void FileShelfHub::removeSelected() {
    remove(selectedIDs_.value());
}

void FileShelfHub::clear() {
    affinity_.check();
    if (!items_.value().empty()) {
        ++itemsGeneration_;
    }
    items_.set({});
    lastAddResult_.set(std::nullopt);
    thumbnails_.clear();
    clearSelection();
}

int FileShelfHub::pruneMissing() {
    affinity_.check();
    IDs missing;
    for (const auto& item : items_.value()) {
        if (!ShelfFiles::isPresent(item.url)) {
            missing.insert(item.id);
        }
    }
    if (missing.empty()) {
        return 0;
    }
    auto items = items_.value();
    std::erase_if(items, [&](const FileShelfItem& item) { return missing.contains(item.id); });
    items_.set(std::move(items));
    ++itemsGeneration_;
    lastAddResult_.set(std::nullopt);
    thumbnails_.forget(missing);
    pruneSelection();
    return static_cast<int>(missing.size());
}

void FileShelfHub::pruneMissingInBackground() {
    affinity_.check();
    ++pruneGeneration_;
    if (items_.value().empty()) {
        return;
    }
    probeInBackground(items_.value(), itemsGeneration_, false);
}

void FileShelfHub::probeInBackground(std::vector<FileShelfItem> items, std::uint64_t generation, bool confirming) {
    std::weak_ptr<FileShelfHub*> weakSelf = self_;
    Executor* main = &main_;
    const std::uint64_t prune = pruneGeneration_;
    background_.post(
        [weakSelf, main, probe = missingPathProbe_, items = std::move(items), generation, prune, confirming]() mutable {
            const std::set<std::string> missing = probe(pathsOf(items));
            std::vector<FileShelfItem> candidates;
            for (auto& item : items) {
                if (missing.contains(item.url.string())) {
                    candidates.push_back(std::move(item));
                }
            }
            main->post([weakSelf, candidates = std::move(candidates), generation, prune, confirming]() mutable {
                const auto self = weakSelf.lock();
                if (self && (*self)->pruneGeneration_ == prune) {
                    (*self)->finishBackgroundPrune(std::move(candidates), generation, confirming);
                }
            });
        });
}

void FileShelfHub::finishBackgroundPrune(std::vector<FileShelfItem> candidates, std::uint64_t generation,
                                         bool confirmed) {
    affinity_.check();
    // The shelf changed while the probe ran: its answer may name other items.
    if (generation != itemsGeneration_ || candidates.empty()) {
        return;
    }
    if (confirmed) {
        remove(idsOf(candidates));
        return;
    }
    // Missing once: looked at again, after the other work of the main loop, before it leaves.
    probeInBackground(std::move(candidates), generation, true);
}

// --- Selection ------------------------------------------------------------------------------------------

bool FileShelfHub::isSelected(const FileShelfItem& item) const {
    return selectedIDs_.value().contains(item.id);
}

std::vector<FileShelfItem> FileShelfHub::selectedItems() const {
    std::vector<FileShelfItem> selected;
    for (const auto& item : items_.value()) {
        if (isSelected(item)) {
            selected.push_back(item);
        }
    }
    return selected;
}

void FileShelfHub::selectOnly(const FileShelfItem& item) {
    affinity_.check();
    selectedIDs_.set(IDs{item.id});
    selectionAnchorID_ = item.id;
}

void FileShelfHub::toggleSelection(const FileShelfItem& item) {
    affinity_.check();
    auto selected = selectedIDs_.value();
    if (selected.erase(item.id) > 0) {
        selectedIDs_.set(std::move(selected));
        if (selectionAnchorID_ == item.id) {
            const auto remaining = selectedItems();
            selectionAnchorID_ = remaining.empty() ? std::nullopt : std::optional<std::string>(remaining.front().id);
        }
        return;
    }
    selected.insert(item.id);
    selectedIDs_.set(std::move(selected));
    selectionAnchorID_ = item.id;
}

void FileShelfHub::extendSelection(const FileShelfItem& item) {
    affinity_.check();
    const auto& items = items_.value();
    const auto position = [&](const std::string& id) {
        return std::find_if(items.begin(), items.end(), [&](const FileShelfItem& each) { return each.id == id; });
    };
    const auto target = position(item.id);
    const auto anchor = selectionAnchorID_ ? position(*selectionAnchorID_) : items.end();
    if (target == items.end() || anchor == items.end()) {
        selectOnly(item);
        return;
    }
    const auto [first, last] = std::minmax(target, anchor);
    IDs range;
    for (auto each = first; each != std::next(last); ++each) {
        range.insert(each->id);
    }
    selectedIDs_.set(std::move(range));
}

void FileShelfHub::selectAll() {
    affinity_.check();
    const auto& items = items_.value();
    selectedIDs_.set(idsOf(items));
    selectionAnchorID_ = items.empty() ? std::nullopt : std::optional<std::string>(items.front().id);
}

void FileShelfHub::clearSelection() {
    affinity_.check();
    selectedIDs_.set({});
    selectionAnchorID_.reset();
}

std::vector<FileShelfItem> FileShelfHub::actionTargets(const std::optional<FileShelfItem>& preferring) const {
    if (preferring && !isSelected(*preferring)) {
        return {*preferring};
    }
    auto selected = selectedItems();
    if (!selected.empty()) {
        return selected;
    }
    if (preferring) {
        return {*preferring};
    }
    return {};
}

void FileShelfHub::pruneSelection() {
    const IDs onShelf = idsOf(items_.value());
    IDs kept;
    for (const auto& id : selectedIDs_.value()) {
        if (onShelf.contains(id)) {
            kept.insert(id);
        }
    }
    selectedIDs_.set(std::move(kept));
    if (selectionAnchorID_ && !onShelf.contains(*selectionAnchorID_)) {
        const auto selected = selectedItems();
        selectionAnchorID_ = selected.empty() ? std::nullopt : std::optional<std::string>(selected.front().id);
    }
}

// --- Actions --------------------------------------------------------------------------------------------

std::vector<FileShelfItem> FileShelfHub::presentRemovingMissing(const std::vector<FileShelfItem>& items) {
    std::vector<FileShelfItem> present;
    IDs missing;
    for (const auto& item : items) {
        if (ShelfFiles::isPresent(item.url)) {
            present.push_back(item);
        } else {
            missing.insert(item.id);
        }
    }
    remove(missing);
    return present;
}

int FileShelfHub::open(const std::vector<FileShelfItem>& items) {
    affinity_.check();
    int opened = 0;
    IDs missing;
    for (const auto& item : items) {
        if (!ShelfFiles::isPresent(item.url)) {
            missing.insert(item.id);
        } else if (workspace_.open(item.url)) {
            ++opened;
        }
    }
    remove(missing);
    return opened;
}

bool FileShelfHub::open(const FileShelfItem& item) {
    return open(std::vector<FileShelfItem>{item}) > 0;
}

int FileShelfHub::reveal(const std::vector<FileShelfItem>& items) {
    affinity_.check();
    const auto present = presentRemovingMissing(items);
    if (present.empty()) {
        return 0;
    }
    workspace_.activateFileViewerSelecting(pathsOf(present));
    return static_cast<int>(present.size());
}

bool FileShelfHub::reveal(const FileShelfItem& item) {
    return reveal(std::vector<FileShelfItem>{item}) > 0;
}

int FileShelfHub::copyToPasteboard(const std::vector<FileShelfItem>& items) {
    affinity_.check();
    const auto present = presentRemovingMissing(items);
    if (present.empty()) {
        return 0;
    }
    return writeFilesToClipboard_(pathsOf(present)) ? static_cast<int>(present.size()) : 0;
}

// --- Drag-out -------------------------------------------------------------------------------------------

void FileShelfHub::setRemovesItemsAfterDragOut(bool removes) {
    affinity_.check();
    removesItemsAfterDragOut_.set(removes);
}

void FileShelfHub::setOnOutboundDragChange(std::function<void(bool)> callback) {
    onOutboundDragChange_ = std::move(callback);
}

void FileShelfHub::beginOutboundDrag() {
    affinity_.check();
    if (isDraggingOut_.set(true) && onOutboundDragChange_) {
        onOutboundDragChange_(true);
    }
}

void FileShelfHub::endOutboundDrag() {
    affinity_.check();
    if (isDraggingOut_.set(false) && onOutboundDragChange_) {
        onOutboundDragChange_(false);
    }
}

void FileShelfHub::completeOutboundDrag(const std::vector<FileShelfItem>& items, ShelfDragOutcome outcome) {
    affinity_.check();
    const bool removes = outcome == ShelfDragOutcome::moved ||
                         (outcome == ShelfDragOutcome::copied && removesItemsAfterDragOut_.value());
    if (removes) {
        remove(idsOf(items));
    }
    endOutboundDrag();
}

}  // namespace nimbrel
