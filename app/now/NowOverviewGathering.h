#pragma once

#include "app/now/NowOverviewPresentation.h"

namespace nimbrel {

class ClipboardHistoryHub;
class FileShelfHub;
class MediaHub;
class ToDoHub;
class WallClock;

// The hubs the overview reads; an absent one reads as switched off, or empty.
struct NowOverviewHubs {
    const CalendarHub* calendar = nullptr;
    const ToDoHub* toDos = nullptr;
    const FileShelfHub* fileShelf = nullptr;
    const ClipboardHistoryHub* clipboardHistory = nullptr;
    // The players' own names for the launchers.
    const MediaHub* media = nullptr;
};

namespace NowOverviewGathering {

// The overview's inputs from the hubs and the wall clock's now.
NowOverviewInputs gather(const NowOverviewHubs& hubs, const WallClock& wallClock);

}  // namespace NowOverviewGathering
}  // namespace nimbrel
