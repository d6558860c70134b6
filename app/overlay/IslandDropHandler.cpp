#include "app/overlay/IslandDropHandler.h"

#include <utility>

#include "app/design/HUDNavigationModel.h"
#include "app/overlay/FileShelfClient.h"
#include "app/overlay/IslandDropPolicy.h"
#include "app/shell/HUDStore.h"

namespace nimbrel {

IslandDropHandler::IslandDropHandler(HUDStore& store, HUDNavigationModel& navigation, FileShelfClient& shelf,
                                     TargetedSetter setTargeted)
    : store_(store), navigation_(navigation), shelf_(shelf), setTargeted_(std::move(setTargeted)) {}

void IslandDropHandler::entered() {
    setTargeted_(true);
    if (!navigation_.pageBeforeDragSession) {
        navigation_.pageBeforeDragSession = navigation_.selectedPage().value();
    }
    store_.apply(HUDInput::dragEntered());
    navigation_.selectShelfSection(ShelfSection::files);
    navigation_.selectPage(HUDPage::shelf);
}

void IslandDropHandler::exited() {
    setTargeted_(false);
    navigation_.restoreDragSessionPage();
    store_.apply(HUDInput::dragExited());
}

bool IslandDropHandler::performDrop(const QList<QUrl>& urls) {
    const auto files = IslandDropPolicy::droppedFiles(urls);
    if (files.empty()) {
        exited();
        return false;
    }
    setTargeted_(false);
    navigation_.pageBeforeDragSession.reset();
    store_.apply(HUDInput::dropCompleted());
    shelf_.add(files);
    return true;
}

}  // namespace nimbrel
