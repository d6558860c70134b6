#pragma once

#include <filesystem>
#include <vector>

#include <QList>
#include <QUrl>

namespace nimbrel {

// Which dragged items the island takes: local file URLs only, as paths byte for byte (a name need not be
// valid UTF-8). Nothing here looks at the file system, which may be slow to answer: the shelf decides on
// its own thread which files it keeps. Nothing dropped is opened or run; the order of the drag is kept.
namespace IslandDropPolicy {

// Whether a drag is for the island at all: it carries at least one local file URL.
bool carriesFiles(const QList<QUrl>& urls);

// The absolute paths of a drop's local files, in drop order; everything else is left out.
std::vector<std::filesystem::path> droppedFiles(const QList<QUrl>& urls);

}  // namespace IslandDropPolicy

}  // namespace nimbrel
