#pragma once

#include "app/design/HUDPage.h"
#include "app/design/LiveActivityKind.h"
#include "app/expanded/LiveActivityStripInputs.h"

namespace nimbrel {

class HUDNavigationModel;

// Where pressing a live-activity chip takes the expanded island.
namespace LiveActivityNavigation {

// The shelf chip opens the files when there are any, else the clipboard when it holds entries, else
// the files.
ShelfSection shelfSection(const LiveActivityStripInputs& inputs);

// The meeting chip opens Today, the timer chip System; the media chip shows Now and highlights itself;
// the shelf chip picks its section and opens the shelf. The model writes only what changes.
void open(HUDNavigationModel& navigation, LiveActivityKind kind, const LiveActivityStripInputs& inputs);

}  // namespace LiveActivityNavigation
}  // namespace nimbrel
