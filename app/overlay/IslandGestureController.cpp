#include "app/overlay/IslandGestureController.h"

#include <variant>

#include "app/design/HUDPreferencesModel.h"
#include "app/overlay/IslandGeometry.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/HUDStore.h"

namespace nimbrel {

namespace {

using K = HUDMode::Kind;

// The idle contents of the compact island that show what plays.
bool showsMedia(IdleContent content) {
    return content == IdleContent::lastEvent || content == IdleContent::nowPlaying || content == IdleContent::duo ||
           content == IdleContent::adaptivePlayback;
}

}  // namespace

IslandGestureController::IslandGestureController(HUDStore& store, const OverlayLayoutModel& layout,
                                                 const HUDPreferencesModel& preferences, ActionDispatcher& dispatcher,
                                                 MediaInputs media, TimeSource& clock, Executor& main)
    : store_(store),
      layout_(layout),
      preferences_(preferences),
      dispatcher_(dispatcher),
      media_(std::move(media)),
      nudge_(clock, main) {
    bridge_.setCallbacks({
        .isEligible = [this](Point point) { return isEligible(point); },
        .surface = [this] { return surface(); },
        .settings = [this] { return preferences_.gestures().value(); },
        .mediaIsVisible = [this] { return mediaIsVisible(); },
        .perform = [this](IslandGestureOutcome outcome) { perform(outcome); },
    });
}

bool IslandGestureController::isEligible(Point point) const {
    const HUDFrames& frames = layout_.frames().value();
    switch (store_.mode().value().kind()) {
    case K::hidden:
        return false;
    case K::peek:
        return IslandGeometry::grown(frames.peek, 4, 4).contains(point);
    case K::compact:
    case K::expanded:
    case K::pinned:
        // Over an open island only the compact frame's area takes swipes; the pages take the rest.
        return IslandGeometry::grown(frames.compact, 4, 4).contains(point);
    }
    return false;
}

IslandGestureSurface IslandGestureController::surface() const {
    switch (store_.mode().value().kind()) {
    case K::hidden:
        return IslandGestureSurface::none;
    case K::compact:
        return IslandGestureSurface::compact;
    case K::peek:
        return IslandGestureSurface::peek;
    case K::expanded:
    case K::pinned:
        return IslandGestureSurface::expanded;
    }
    return IslandGestureSurface::none;
}

bool IslandGestureController::mediaIsVisible() const {
    switch (store_.mode().value().kind()) {
    case K::peek: {
        const auto& event = store_.activeEvent().value();
        return event && std::holds_alternative<MediaContent>(event->content());
    }
    case K::compact:
        return media_.contentIsPresent() && showsMedia(store_.idleContent().value());
    case K::hidden:
    case K::expanded:
    case K::pinned:
        return false;
    }
    return false;
}

void IslandGestureController::perform(IslandGestureOutcome outcome) {
    switch (outcome) {
    case IslandGestureOutcome::open:
        if (store_.apply(HUDInput::clickActivated()) && store_.mode().value().kind() == K::expanded) {
            store_.beginUserExpansion();
        }
        return;
    case IslandGestureOutcome::collapse:
        store_.apply(HUDInput::collapseRequested());
        return;
    case IslandGestureOutcome::dismissPeek:
        if (store_.mode().value().kind() == K::peek) {
            store_.dismissActiveEvent();
        }
        return;
    case IslandGestureOutcome::nextTrack:
        dispatcher_.perform({.id = "island.nextTrack", .kind = HUDActionKind::mediaNextTrack()});
        nudge_.nudge(-1);
        return;
    case IslandGestureOutcome::previousTrack:
        dispatcher_.perform({.id = "island.previousTrack", .kind = HUDActionKind::mediaPreviousTrack()});
        nudge_.nudge(+1);
        return;
    }
}

}  // namespace nimbrel
