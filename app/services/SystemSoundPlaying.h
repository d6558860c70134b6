#pragma once

namespace nimbrel {

// The alert cues a content source raises.
enum class SystemSoundIntent {
    lowBattery,
    sleepFocus,
    calendarEvent,
    hourlyChime,
};

// What a source holds of the alert-cue player: play one cue.
class SystemSoundPlaying {
public:
    virtual ~SystemSoundPlaying() = default;

    virtual void play(SystemSoundIntent intent) = 0;
};

}  // namespace nimbrel
