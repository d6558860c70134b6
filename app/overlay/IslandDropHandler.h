#pragma once

#include <functional>

#include <QList>
#include <QUrl>

namespace nimbrel {

class FileShelfClient;
class HUDNavigationModel;
class HUDStore;

// Files dragged onto the island: while a drag hovers, the island says so, opens on the File Shelf page
// (files section) and remembers the page it showed; a drag that leaves restores that page; a drop
// keeps the shelf page and hands the files to the shelf in drop order. The store hears dragEntered,
// dragExited and dropCompleted. The widget side (IslandDropAdapter) calls it only for drags that carry
// files. Main thread only.
class IslandDropHandler {
public:
    // Reports whether a file drag is over the island.
    using TargetedSetter = std::function<void(bool targeted)>;

    // All three outlive the handler.
    IslandDropHandler(HUDStore& store, HUDNavigationModel& navigation, FileShelfClient& shelf,
                      TargetedSetter setTargeted);

    void entered();
    void exited();
    // True when the drop was taken: it held files that exist.
    bool performDrop(const QList<QUrl>& urls);

private:
    HUDStore& store_;
    HUDNavigationModel& navigation_;
    FileShelfClient& shelf_;
    TargetedSetter setTargeted_;
};

}  // namespace nimbrel
