/*
 * Keeps the shelf's list, selection and last add result in step while the file checks run on
 * another executor. An add, an action or a prune posts its question through ask and carries on in
 * a callback on the main executor, by which time the shelf may have changed. itemsGeneration_
 * tells such a callback whether the list is still the one it asked about, so code that changes
 * items_ must raise it. After the list changes, thumbnails and selection are brought into line
 * with it, in that order.
 */
#include "app/shelf/FileShelfHub.h"

#include <algorithm>
#include <utility>

#include "app/shelf/ShelfOpenPanel.h"
#include "platform/shelf/WorkspaceOpening.h"
#include "platform/workspace/WorkspaceClient.h"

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

}  // namespace

// A capacity of 0 or -3 becomes 1, so an add that accepts a file leaves at least one item on the
// shelf.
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
      files_(dependencies.files),
      clock_(dependencies.clock) {}

FileShelfHub::~FileShelfHub() = default;

// --- Looking at the file system -----------------------------------------------------------------------

template <typename Answer>
void FileShelfHub::ask(std::function<Answer(const ShelfFileSystem&)> question, std::function<void(Answer)> then) {
    // The weak reference is taken here, before the work leaves the calling thread. The background
    // task gets plain pointers to the executor and the file system, which outlive the hub, and
    // does not touch the hub itself.
    WeakReference<FileShelfHub> weakSelf = lifetime_.weak();
    background_.post(
        [weakSelf, main = &main_, files = &files_, question = std::move(question), then = std::move(then)]() mutable {
            Answer answer = question(*files);
            main->post([weakSelf, answer = std::move(answer), then = std::move(then)]() mutable {
                // Callers capture a bare this in their callbacks; this check is what allows it, as
                // the callback is dropped once the hub is gone.
                if (weakSelf.get()) {
                    then(std::move(answer));
                }
            });
        });
}

void FileShelfHub::lookAt(std::vector<FileShelfItem> items, std::function<void(Presence)> then) {
    ask<Presence>(
        [items = std::move(items)](const ShelfFileSystem& files) {
            Presence presence;
            for (const auto& item : items) {
                (files.isPresent(item.url) ? presence.present : presence.missing).push_back(item);
            }
            return presence;
        },
        std::move(then));
}

// Runs act even when no file is present, so an action that must not get an empty list checks for
// that itself. An empty request returns before anything is posted.
void FileShelfHub::actOnPresent(const std::vector<FileShelfItem>& items,
                                std::function<void(std::vector<FileShelfItem>)> act) {
    affinity_.check();
    if (items.empty()) {
        return;
    }
    // Read before the look is posted; read in the callback, it would match every time.
    const std::uint64_t generation = itemsGeneration_;
    lookAt(items, [this, generation, act = std::move(act)](Presence presence) {
        act(std::move(presence.present));
        // On a shelf that changed meanwhile the answer may be about another file of the same path.
        if (generation == itemsGeneration_) {
            remove(idsOf(presence.missing));
        }
    });
}

// --- Adding ---------------------------------------------------------------------------------------------

void FileShelfHub::add(const Paths& files) {
    resolveThenAdd(files, {});
}

void FileShelfHub::resolveThenAdd(Paths files, std::function<void(int)> added) {
    affinity_.check();
    // Counted before the list is moved into the question below. Files without an entry drop out
    // there and show up only as the gap between this count and the accepted one.
    const int inputCount = static_cast<int>(files.size());
    ask<std::vector<ShelfFileSystem::Entry>>(
        [files = std::move(files)](const ShelfFileSystem& fileSystem) {
            std::vector<ShelfFileSystem::Entry> found;
            for (const auto& file : files) {
                if (auto entry = fileSystem.entry(file)) {
                    found.push_back(std::move(*entry));
                }
            }
            return found;
        },
        [this, inputCount, added = std::move(added)](std::vector<ShelfFileSystem::Entry> found) {
            const int accepted = addFound(found, inputCount);
            if (added) {
                added(accepted);
            }
        });
}

// Builds the new list as accepted files first, then the old items that were not added again, cut
// to the capacity. With a capacity of 5 and A B C D on the shelf, adding D E F gives D E F A B C,
// and C falls off: 3 accepted, 3 visible, overflow 0, displaced 3 - (5 - 3) = 1.
int FileShelfHub::addFound(const std::vector<ShelfFileSystem::Entry>& found, int inputCount) {
    affinity_.check();
    std::vector<const ShelfFileSystem::Entry*> accepted;
    IDs seen;
    for (const auto& entry : found) {
        // The first of several entries with the same path wins. The later ones count as rejected:
        // five inputs with one missing and one repeated give 3 accepted and 2 rejected.
        if (seen.insert(entry.path.string()).second) {
            accepted.push_back(&entry);
        }
    }
    const int acceptedCount = static_cast<int>(accepted.size());
    // With nothing to add, the items, the selection and the generation stay as they are; only the
    // result is reported.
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
    // Taken before the list is replaced, to find out afterwards whose thumbnails must go.
    const IDs oldIDs = idsOf(current);
    std::vector<FileShelfItem> updated;
    for (const ShelfFileSystem::Entry* entry : accepted) {
        updated.push_back(
            FileShelfItem{entry->path.string(), entry->path, now, entry->facts.isDirectory, entry->facts.byteSize});
    }
    const int keptCount = static_cast<int>(kept.size());
    updated.insert(updated.end(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    // Only ever shortens the list. The cut is at the end, so old items go first, and new ones only
    // when they alone exceed the capacity.
    updated.resize(std::min(updated.size(), static_cast<std::size_t>(maximumItemCount_)));
    items_.set(std::move(updated));
    // Raised even if the same files were added again, so a look begun earlier can no longer take
    // them off.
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

void FileShelfHub::addFromOpenPanel() {
    affinity_.check();
    if (openPanelIsActive_) {
        openPanel_.raise();
        return;
    }
    // Set before the panel is shown, so a further call while it is up raises it instead of showing
    // a second one.
    openPanelIsActive_ = true;
    // Asked before the panel appears, as the panel may itself come to the front.
    std::optional<std::string> previousFront = applications_ ? applications_->frontmostApplication() : std::nullopt;
    openPanel_.show(
        [weakSelf = lifetime_.weak(), previousFront = std::move(previousFront)](std::optional<Paths> picked) {
            FileShelfHub* const self = weakSelf.get();
            if (!self) {
                return;
            }
            FileShelfHub& hub = *self;
            // Cleared before the finished callback can run, so that callback may show the panel
            // again.
            hub.openPanelIsActive_ = false;
            // previousFront holds a name only if applications_ was there to give it, so the
            // pointer needs no check of its own.
            if (previousFront && *previousFront != hub.ownApplication_) {
                hub.applications_->activateApplication(*previousFront);
            }
            // The callback is looked up when the add is done, so one set while the panel was open
            // is the one told. The reference to the hub holds because ask drops the callback when
            // the hub is gone.
            const auto finished = [&hub](int accepted) {
                if (hub.onOpenPanelFinished_) {
                    hub.onOpenPanelFinished_(accepted);
                }
            };
            if (picked) {
                hub.resolveThenAdd(std::move(*picked), finished);
            } else {
                // A cancelled panel leaves lastAddResult_ alone; an empty pick goes through the
                // add and reports zeros there.
                finished(0);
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
    // Raised only when an item really left; otherwise a removal without effect would void the
    // looks under way.
    if (items.size() != before) {
        ++itemsGeneration_;
    }
    items_.set(std::move(items));
    thumbnails_.forget(ids);
    lastAddResult_.set(std::nullopt);
    // Goes last: it needs the shortened list, and it replaces the selection, which ids may refer
    // to when removeSelected calls.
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
    // Clearing an empty shelf changes no items, so looks under way stay valid.
    if (!items_.value().empty()) {
        ++itemsGeneration_;
    }
    items_.set({});
    lastAddResult_.set(std::nullopt);
    thumbnails_.clear();
    clearSelection();
}

void FileShelfHub::pruneMissingInBackground() {
    affinity_.check();
    // Each prune takes a new number, which makes the answers of earlier ones stale. Both numbers
    // are fixed here and compared again after each look.
    const std::uint64_t prune = ++pruneGeneration_;
    const std::uint64_t generation = itemsGeneration_;
    const auto current = [this, prune, generation] {
        return prune == pruneGeneration_ && generation == itemsGeneration_;
    };
    if (items_.value().empty()) {
        return;
    }
    // Missing once: looked at again, after the other work of the main loop, before it leaves.
    lookAt(items_.value(), [this, current](Presence first) {
        if (!current() || first.missing.empty()) {
            return;
        }
        // Only the items missing the first time are looked at again. If B and C were missing and C
        // is back by the second look, only B leaves.
        lookAt(std::move(first.missing), [this, current](Presence second) {
            if (current()) {
                remove(idsOf(second.missing));
            }
        });
    });
}

// --- Selection ------------------------------------------------------------------------------------------

bool FileShelfHub::isSelected(const FileShelfItem& item) const {
    return selectedIDs_.value().contains(item.id);
}

std::vector<FileShelfItem> FileShelfHub::selectedItems() const {
    std::vector<FileShelfItem> selected;
    // Goes through the items rather than the ids, because the set is sorted by id and not by shelf
    // position.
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
            // Read after the new selection is stored, so the item just deselected cannot become
            // the anchor again. The first item still selected takes over, or none.
            const auto remaining = selectedItems();
            selectionAnchorID_ = remaining.empty() ? std::nullopt : std::optional<std::string>(remaining.front().id);
        }
        return;
    }
    selected.insert(item.id);
    selectedIDs_.set(std::move(selected));
    selectionAnchorID_ = item.id;
}

// Replaces the selection with the range but leaves the anchor where it is, so later extensions
// turn around the same item. With A B C D E and the anchor on D, extending to B selects B C D, and
// then to E selects D E.
void FileShelfHub::extendSelection(const FileShelfItem& item) {
    affinity_.check();
    const auto& items = items_.value();
    const auto position = [&](const std::string& id) {
        return std::find_if(items.begin(), items.end(), [&](const FileShelfItem& each) { return each.id == id; });
    };
    const auto target = position(item.id);
    const auto anchor = selectionAnchorID_ ? position(*selectionAnchorID_) : items.end();
    // An item that is not on the shelf also ends here, as does a missing anchor; the item becomes
    // the new anchor.
    if (target == items.end() || anchor == items.end()) {
        selectOnly(item);
        return;
    }
    // The target may lie before or after the anchor; putting them in order lets one loop cover
    // both. Neither is the end iterator here, so stepping one past the last is valid.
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

// With B and D selected, asking for C gives C alone, while asking for B, or for no item, gives B
// and D.
std::vector<FileShelfItem> FileShelfHub::actionTargets(const std::optional<FileShelfItem>& preferring) const {
    if (preferring && !isSelected(*preferring)) {
        return {*preferring};
    }
    auto selected = selectedItems();
    if (!selected.empty()) {
        return selected;
    }
    // Reached with an item only when its id is selected but no selected id is on the shelf any
    // more.
    if (preferring) {
        return {*preferring};
    }
    return {};
}

// Must run after items_ has its new value, as it drops the selected ids that are no longer there.
// A lost anchor passes to the first item still selected, in shelf order.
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

void FileShelfHub::open(const std::vector<FileShelfItem>& items) {
    actOnPresent(items, [this](const std::vector<FileShelfItem>& present) {
        for (const auto& item : present) {
            workspace_.open(item.url);
        }
    });
}

void FileShelfHub::reveal(const std::vector<FileShelfItem>& items) {
    actOnPresent(items, [this](const std::vector<FileShelfItem>& present) {
        // If every file is missing, the list arrives empty and the file manager is left alone.
        if (!present.empty()) {
            workspace_.activateFileViewerSelecting(pathsOf(present));
        }
    });
}

void FileShelfHub::copyToClipboard(const std::vector<FileShelfItem>& items) {
    actOnPresent(items, [this](const std::vector<FileShelfItem>& present) {
        if (!present.empty()) {
            writeFilesToClipboard_(pathsOf(present));
        }
    });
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
    // The callback is told only when set returns true, here and when the drag ends.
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
    // A move takes the items off whatever the setting says, a copy only when the setting is on;
    // any other outcome leaves them.
    const bool removes = outcome == ShelfDragOutcome::moved ||
                         (outcome == ShelfDragOutcome::copied && removesItemsAfterDragOut_.value());
    if (removes) {
        remove(idsOf(items));
    }
    // Ended after the removal, so whoever is told of the end already sees the shelf without the
    // items.
    endOutboundDrag();
}

}  // namespace nimbrel
