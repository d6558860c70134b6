/*
 * Turns shelf items into an outgoing file drag and reports how it ended. A drag passes a check for
 * items and for the hub's busy flag, fills a QDrag with the items' paths, then waits in exec. The
 * resulting drop action becomes an outcome, which goes to the hub first and then to the caller.
 */
#include "app/shelf/ShelfDragSource.h"

#include <utility>

#include <QDrag>
#include <QMimeData>
#include <QWidget>

#include "app/shelf/FileShelfHub.h"
#include "platform/shelf/ShelfFileTransfer.h"

namespace nimbrel {

ShelfDragSource::ShelfDragSource(FileShelfHub& hub) : hub_(hub) {}

Qt::DropActions ShelfDragSource::offeredActions() {
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

ShelfDragOutcome ShelfDragSource::outcome(Qt::DropAction performed) {
    switch (performed) {
    case Qt::IgnoreAction:
        return ShelfDragOutcome::cancelled;
    case Qt::MoveAction:
    case Qt::TargetMoveAction:
        return ShelfDragOutcome::moved;
    // LinkAction, which offeredActions() allows, lands here too and counts as a copy.
    default:
        return ShelfDragOutcome::copied;
    }
}

QMimeData* ShelfDragSource::mimeData(const std::vector<FileShelfItem>& items) {
    std::vector<std::filesystem::path> files;
    files.reserve(items.size());
    for (const auto& item : items) {
        files.push_back(item.url);
    }
    return ShelfFileTransfer::mimeData(files);
}

std::optional<ShelfDragOutcome> ShelfDragSource::drag(QWidget& source, std::vector<FileShelfItem> items,
                                                      const QPixmap& image) {
    if (items.empty() || hub_.isDraggingOut().value()) {
        return std::nullopt;
    }
    draggedItems_ = std::move(items);
    auto* drag = new QDrag(&source);  // the widget owns it
    drag->setMimeData(mimeData(draggedItems_));
    if (!image.isNull()) {
        drag->setPixmap(image);
    }
    // Has to precede exec, which returns when the drag is over and runs events meanwhile.
    hub_.beginOutboundDrag();
    const Qt::DropAction performed = drag->exec(offeredActions(), Qt::CopyAction);
    // Empties the member before the hub is told, so draggedItems() is already empty during that
    // call.
    const auto dragged = std::exchange(draggedItems_, {});
    const ShelfDragOutcome result = outcome(performed);
    hub_.completeOutboundDrag(dragged, result);
    return result;
}

}  // namespace nimbrel
