#pragma once

#include <filesystem>
#include <vector>

#include <QList>
#include <QUrl>

namespace nimbrel {

// Which dragged items the island takes: local file URLs only, of regular files or folders that exist
// (links followed). Nothing dropped is opened or run; the order of the drag is kept.
namespace IslandDropPolicy {

// Whether a drag is for the island at all: it carries at least one local file URL.
bool carriesFiles(const QList<QUrl>& urls);

// The files of a drop, in drop order; everything else is left out.
std::vector<std::filesystem::path> droppedFiles(const QList<QUrl>& urls);

}  // namespace IslandDropPolicy

}  // namespace nimbrel
