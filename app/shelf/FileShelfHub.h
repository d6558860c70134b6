#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/shelf/ShelfThumbnailStore.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/shelf/FileShelfAddResult.h"
#include "core/shelf/FileShelfItem.h"
#include "core/shelf/ShelfDragOutcome.h"
#include "core/time/WallClock.h"
#include "platform/shelf/ShelfFileSystem.h"

namespace nimbrel {

class ShelfOpenPanel;
class ShelfThumbnailGenerator;
class WorkspaceClient;
class WorkspaceOpening;

// The file shelf's one owner: its items (latest additions first), the selection, the counts of the last
// add and the drag-out state; every change and every action on the items goes through it. Nothing of it
// is kept across runs. A file that vanished, cannot be read or is no longer a regular file or folder
// (a pipe, a device) is missing: it is never opened or handed on, and leaves the shelf the first time
// an action targets it. Main thread only; every look at the file system runs on the background
// executor, so a slow or hung disk never holds the island.
class FileShelfHub {
public:
    using Paths = std::vector<std::filesystem::path>;
    // Puts the files on the clipboard; false when the write failed.
    using FileClipboardWriter = std::function<bool(const Paths& files)>;
    using IDs = std::set<std::string>;

    // What the hub is built on; everything referenced outlives the hub.
    struct Dependencies {
        WorkspaceOpening& workspace;
        ShelfThumbnailGenerator& thumbnailGenerator;
        ShelfOpenPanel& openPanel;
        FileClipboardWriter writeFilesToClipboard;
        Executor& main;
        // Where every look at the file system runs: the adds, the actions' checks and the prune.
        Executor& background;
        // Asked on the background executor only; it outlives the work posted there.
        const ShelfFileSystem& files;
        const WallClock& clock;
        // Absent: the primary screen's pixel ratio.
        std::optional<double> thumbnailScale = {};
        // The desktop's applications, to give the front back after the open panel; absent: it is not.
        WorkspaceClient* applications = nullptr;
        // The name the program's own windows are known by in front: never given the front back.
        std::string ownApplication = {};
    };

    // A capacity below 1 gives 1.
    FileShelfHub(int maximumItemCount, Dependencies dependencies);
    FileShelfHub(const FileShelfHub&) = delete;
    FileShelfHub& operator=(const FileShelfHub&) = delete;
    ~FileShelfHub();

    // --- Read by the views ----------------------------------------------------------------------------
    ObservableReader<std::vector<FileShelfItem>> items() const { return ObservableReader(items_); }
    ObservableReader<std::optional<FileShelfAddResult>> lastAddResult() const {
        return ObservableReader(lastAddResult_);
    }
    ObservableReader<IDs> selectedIDs() const { return ObservableReader(selectedIDs_); }
    ObservableReader<bool> isDraggingOut() const { return ObservableReader(isDraggingOut_); }
    ObservableReader<bool> removesItemsAfterDragOut() const { return ObservableReader(removesItemsAfterDragOut_); }
    int maximumItemCount() const { return maximumItemCount_; }
    ShelfThumbnailStore& thumbnails() { return thumbnails_; }

    // --- Adding ---------------------------------------------------------------------------------------
    // Adds the files (a drop's, in drop order) once the background executor has looked at them: the
    // distinct ones that are present go to the front, resolved, in their order (those already on the
    // shelf move there); `lastAddResult` counts them.
    void add(const Paths& files);
    // Shows the open dialog (or brings the one on screen to the front) and adds what the user picks.
    void addFromOpenPanel();
    // Told the accepted count of each open dialog's add (0 when it was cancelled).
    void setOnOpenPanelFinished(std::function<void(int accepted)> callback);

    // --- Removing -------------------------------------------------------------------------------------
    void remove(const IDs& ids);
    void remove(const std::string& id);
    void remove(const FileShelfItem& item);
    void removeSelected();
    void clear();
    // Removes the items whose file is missing, looked at on the background executor: an item leaves only
    // when two looks in a row found it missing and the shelf did not change meanwhile. A new prune
    // replaces one under way.
    void pruneMissingInBackground();

    // --- Selection ------------------------------------------------------------------------------------
    bool isSelected(const FileShelfItem& item) const;
    // The selected items in shelf order.
    std::vector<FileShelfItem> selectedItems() const;
    void selectOnly(const FileShelfItem& item);
    void toggleSelection(const FileShelfItem& item);
    // Selects the range from the anchor to the item; without an anchor on the shelf, selects the item.
    void extendSelection(const FileShelfItem& item);
    void selectAll();
    void clearSelection();
    // What a command on the given item acts on: the item alone when it is not selected, else the
    // selection in shelf order; the selection, or nothing, without an item.
    std::vector<FileShelfItem> actionTargets(const std::optional<FileShelfItem>& preferring) const;

    // --- Actions ----------------------------------------------------------------------------------------
    // Each looks on the background executor at which of the items are present, then acts on those on the
    // main thread; the missing ones are never handed on, and leave a shelf that did not change meanwhile.
    // Opens each file with its default application.
    void open(const std::vector<FileShelfItem>& items);
    // Shows the files in the file manager, in one call.
    void reveal(const std::vector<FileShelfItem>& items);
    // Puts the files on the clipboard.
    void copyToClipboard(const std::vector<FileShelfItem>& items);

    // --- Drag-out -------------------------------------------------------------------------------------
    void setRemovesItemsAfterDragOut(bool removes);
    // Told true when a drag-out begins and false when it ends.
    void setOnOutboundDragChange(std::function<void(bool dragging)> callback);
    void beginOutboundDrag();
    void endOutboundDrag();
    // Removes what the outcome asks for (a move, or a copy when the setting says so), then ends the drag.
    void completeOutboundDrag(const std::vector<FileShelfItem>& items, ShelfDragOutcome outcome);

private:
    // The items as one look at the file system found them, each list in the given order.
    struct Presence {
        std::vector<FileShelfItem> present;
        std::vector<FileShelfItem> missing;
    };

    // Asks the file system on the background executor, then hands the answer to `then` on the main
    // thread while the hub still exists.
    template <typename Answer>
    void ask(std::function<Answer(const ShelfFileSystem&)> question, std::function<void(Answer)> then);
    // Looks at the files, then adds them and tells `added` the accepted count.
    void resolveThenAdd(Paths files, std::function<void(int accepted)> added);
    // The add itself, with the files that were found present out of `inputCount`; returns how many
    // distinct ones it accepted.
    int addFound(const std::vector<ShelfFileSystem::Entry>& found, int inputCount);
    // Looks at which of the items are present, then hands the answer to `then` on the main thread.
    void lookAt(std::vector<FileShelfItem> items, std::function<void(Presence)> then);
    // Looks at which items are present, then runs `act` with them and takes the missing ones off the
    // shelf when it did not change meanwhile.
    void actOnPresent(const std::vector<FileShelfItem>& items, std::function<void(std::vector<FileShelfItem>)> act);
    void pruneSelection();

    ObservableValue<std::vector<FileShelfItem>> items_;
    ObservableValue<std::optional<FileShelfAddResult>> lastAddResult_;
    const int maximumItemCount_;
    ObservableValue<IDs> selectedIDs_;
    ObservableValue<bool> isDraggingOut_{false};
    ObservableValue<bool> removesItemsAfterDragOut_{false};
    std::function<void(bool)> onOutboundDragChange_;
    ShelfThumbnailStore thumbnails_;
    std::optional<std::string> selectionAnchorID_;
    bool openPanelIsActive_ = false;
    WorkspaceOpening& workspace_;
    ShelfOpenPanel& openPanel_;
    WorkspaceClient* applications_;
    std::string ownApplication_;
    FileClipboardWriter writeFilesToClipboard_;
    Executor& main_;
    Executor& background_;
    const ShelfFileSystem& files_;
    const WallClock& clock_;
    std::uint64_t itemsGeneration_ = 0;
    // Raised by each background prune: an older one's answers are dropped.
    std::uint64_t pruneGeneration_ = 0;
    std::function<void(int)> onOpenPanelFinished_;
    ThreadAffinity affinity_{"FileShelfHub"};
    // Answers from the background and the dialog hold the hub through this.
    LifetimeGuard<FileShelfHub> lifetime_{this, "FileShelfHub"};
};

}  // namespace nimbrel
