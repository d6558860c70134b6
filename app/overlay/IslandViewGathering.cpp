/*
 * Copies the current values of the store, the hubs and the preferences into plain input structs
 * for the peek wings and the compact ribbon. Two shared readers fill the timer and media fields
 * that both structs have, and the two public functions add what their own view needs. A reader
 * that finds no hub returns early and leaves the struct's defaults in place.
 */
#include "app/overlay/IslandViewGathering.h"

#include "app/calendar/CalendarDate.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/shell/HUDStore.h"
#include "app/sources/MediaHub.h"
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

// The shown track and its artwork (whether its player hides it is the ribbon's alone, whether the
// artwork loads the peek's, read below).
template <typename Inputs>
void readMedia(const MediaHub* hub, Inputs& inputs) {
    if (!hub) return;
    inputs.media = hub->content().value();
    // Without artwork the field becomes a null QImage.
    inputs.artwork = hub->artwork().value().value_or(QImage());
    inputs.artworkTrackKey = hub->artworkTrackKey().value();
}

}  // namespace

PeekWingInputs peekWingInputs(const IslandViewEnvironment& environment) {
    PeekWingInputs inputs;
    readTimer(environment, inputs);
    readMedia(environment.mediaHub, inputs);
    if (environment.mediaHub) inputs.isArtworkLoading = environment.mediaHub->isArtworkLoading();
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
    readMedia(environment.mediaHub, inputs);
    if (environment.mediaHub) {
        inputs.isSuppressedBySourceApp = environment.mediaHub->isSuppressedBySourceApp().value();
    }
    // The wall clock is read once here, so the ribbon's time is as old as its last gathering.
    inputs.now = CalendarDate::fromWallInstant(environment.wallClock.now());
    return inputs;
}

}  // namespace nimbrel::IslandViewGathering
