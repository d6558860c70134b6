#pragma once

#include <vector>

#include <QImage>
#include <QPixmap>

#include "core/shelf/FileShelfItem.h"

namespace nimbrel {

class ShelfThumbnailStore;

// The picture a drag-out carries: the items' pictures, each `side` points square, stacked so that
// every further one sits 4 points to the right of and 3 points above the one before, the first on top.
// Qt drags one picture, so the stack is drawn into it. `pixelRatio` is the screen's device pixel ratio.
QPixmap stackedDragImage(const std::vector<QImage>& pictures, double side, double pixelRatio);

// The stacked picture of a drag of the items: each one's thumbnail at `side` points when the store has
// it (else its request starts), else the icon of its kind.
QPixmap shelfDragImage(ShelfThumbnailStore& thumbnails, const std::vector<FileShelfItem>& items, double side,
                       double pixelRatio);

}  // namespace nimbrel
