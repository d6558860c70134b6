#pragma once

#include <optional>
#include <vector>

#include <QPixmap>
#include <Qt>

#include "core/shelf/FileShelfItem.h"
#include "core/shelf/ShelfDragOutcome.h"

class QMimeData;
class QWidget;

namespace nimbrel {

class FileShelfHub;

// Drags shelf items out of the program as files ("text/uri-list" and the desktop's copied-files form),
// so that file managers and browsers take them; tells the hub when the drag begins and how it ended.
// Each view that starts drags keeps one. Main thread only.
class ShelfDragSource {
public:
    // The hub outlives the source.
    explicit ShelfDragSource(FileShelfHub& hub);

    // Runs a drag of the items from the widget until it ends, and returns its outcome. Does nothing, and
    // returns none, while another drag-out runs or without items.
    std::optional<ShelfDragOutcome> drag(QWidget& source, std::vector<FileShelfItem> items, const QPixmap& image);

    // The items of the drag under way; empty between drags.
    const std::vector<FileShelfItem>& draggedItems() const { return draggedItems_; }

    // The actions a drag out of the program offers: copy, move and link.
    static Qt::DropActions offeredActions();
    // What the receiver did: nothing is a cancel, a move a move, anything else a copy.
    static ShelfDragOutcome outcome(Qt::DropAction performed);
    // The drag's data for the items' files. The program's own windows refuse drags that start in it.
    static QMimeData* mimeData(const std::vector<FileShelfItem>& items);

private:
    FileShelfHub& hub_;
    std::vector<FileShelfItem> draggedItems_;
};

}  // namespace nimbrel
