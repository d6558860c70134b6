#pragma once

#include <filesystem>
#include <vector>

class QMimeData;

namespace nimbrel {

// Files handed to other programs, by drag or clipboard: their URLs as "text/uri-list", the desktop's
// copied-files form ("x-special/gnome-copied-files") and their paths as plain text.
namespace ShelfFileTransfer {

// A new piece of data for the files; the caller (or the drag, or the clipboard) owns it.
QMimeData* mimeData(const std::vector<std::filesystem::path>& files);
// Replaces the clipboard's content by the files, marked as the program's own copy. False when the
// clipboard does not hold them afterwards. Main thread only.
bool copyToClipboard(const std::vector<std::filesystem::path>& files);

}  // namespace ShelfFileTransfer

}  // namespace nimbrel
