#include "app/overlay/IslandViewGathering.h"

#include "app/design/HUDPreferencesModel.h"
#include "app/expanded/CalendarDate.h"
#include "app/shell/HUDStore.h"
#include "app/sources/TimerHub.h"
#include "core/time/WallClock.h"

namespace nimbrel::IslandViewGathering {
namespace {

template <typename Inputs>
void readTimer(const IslandViewEnvironment& environment, Inputs& inputs) {
    if (!environment.timerHub) return;
    inputs.timerPhase = environment.timerHub->snapshot().value().phase;
    inputs.timerRemaining = environment.timerHub->remaining().value();
}

}  // namespace

PeekWingInputs peekWingInputs(const IslandViewEnvironment& environment) {
    PeekWingInputs inputs;
    readTimer(environment, inputs);
    if (const HUDPreferencesModel* preferences = environment.preferences) {
        inputs.showSoundPercentage = preferences->sound().value().showPercentage;
        inputs.hideBatteryPercentage = preferences->battery().value().hidePercentage;
    }
    return inputs;
}

CompactRibbonInputs compactRibbonInputs(const IslandViewEnvironment& environment) {
    CompactRibbonInputs inputs;
    inputs.idleContent = environment.store.idleContent().value();
    readTimer(environment, inputs);
    inputs.now = CalendarDate::fromWallInstant(environment.wallClock.now());
    return inputs;
}

}  // namespace nimbrel::IslandViewGathering
