#pragma once

namespace nimbrel {

class ActionDispatcher;
class AppearanceModel;
class FrameClock;
class HUDPreferencesModel;
class MediaHub;
class TimeSource;
class WallClock;

// What a module view reads besides its content: the appearance, the dispatcher its controls act
// through and the preferences that shape it. The dispatcher and the preferences may be absent (a view
// then offers no action, and shows everything the preferences could hide). All of them outlive the view.
struct ModuleViewEnvironment {
    const AppearanceModel& appearance;
    ActionDispatcher* dispatcher = nullptr;
    const HUDPreferencesModel* preferences = nullptr;
    // The media card's hub (absent, it shows the track it is given, without artwork) and the clocks its
    // animations, scrolling titles, playing bars, position row and feedback delay run on.
    const MediaHub* mediaHub = nullptr;
    FrameClock* frames = nullptr;
    TimeSource* continuousClock = nullptr;
    // The calendar's clock: the date its views count the time to an event from.
    const WallClock* wallClock = nullptr;
    // Whether a headset's artwork may play its video and breathe: only where the host allows it.
    bool headphoneArtworkPlaybackActive = false;

    // The clocks of the media card are both there.
    bool carriesMediaCard() const { return frames != nullptr && continuousClock != nullptr; }
    // The calendar's clock and the frame clock of its Join button are there.
    bool carriesCalendar() const { return frames != nullptr && wallClock != nullptr; }
};

}  // namespace nimbrel
