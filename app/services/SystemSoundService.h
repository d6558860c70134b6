#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "app/services/FeedbackSoundPlaying.h"
#include "app/services/SystemSoundPlaying.h"
#include "core/concurrency/ThreadAffinity.h"
#include "platform/cues/SoundCueClient.h"

namespace nimbrel {

// The program's one cue player: the alert cues of the sources and the calendar, and the lock, unlock and
// welcome sounds, each with its own sound and volume (the table in SystemSoundService.cpp). One sound
// plays at a time: every cue stops the one playing first. Main thread only.
class SystemSoundService final : public SystemSoundPlaying, public FeedbackSoundPlaying {
public:
    using Intent = SystemSoundIntent;

    // Every intent, in order.
    static constexpr std::array<Intent, 4> allIntents{Intent::lowBattery, Intent::sleepFocus, Intent::calendarEvent,
                                                      Intent::hourlyChime};

    // The intent's raw value is its case name ("lowBattery"); a raw value that names no case gives none.
    static std::string_view rawValue(Intent intent);
    static std::optional<Intent> intent(std::string_view rawValue);
    // The name of the intent's cue sound, and the volume it plays at.
    static std::string_view soundName(Intent intent);
    static double volume(Intent intent);
    // The feedback cue's own sound, the one played in its place when the program lacks that, and the
    // volume of both.
    static std::string_view soundName(FeedbackSoundCue cue);
    static std::string_view fallbackSoundName(FeedbackSoundCue cue);
    static double volume(FeedbackSoundCue cue);

    // `cues` outlives the service.
    explicit SystemSoundService(SoundCueClient& cues) : cues_(cues) {}

    // True from construction; nothing turns it off (the sources gate their cues themselves).
    bool isEnabled() const { return isEnabled_; }
    void setEnabled(bool enabled);
    // The name of the sound that plays or played last; absent before the first, after a cue that could
    // not be found and after a stop.
    const std::optional<std::string>& currentSound() const { return currentSound_; }

    // Plays the intent's sound when enabled, else nothing.
    void play(Intent intent) override;
    // Stops the current sound, then plays the intent's sound once and keeps it as the current sound; a
    // sound the client does not know only clears the current sound. It does not look at isEnabled().
    void emit(Intent intent);
    // Stops the current sound when one of `intents` plays it.
    void stop(std::initializer_list<Intent> intents);

    // Stops the current sound and plays the cue's, or its fallback when the program lacks it.
    void play(FeedbackSoundCue cue) override;
    // Stops the current sound when a feedback cue plays it: an alert cue plays on.
    void stop() override;

private:
    // A row of the table: which cue plays the current sound.
    using Row = std::size_t;

    // Stops the current sound, then plays the row's sounds in turn until one is found.
    void start(Row row);
    void stopRow(Row row);

    SoundCueClient& cues_;
    bool isEnabled_ = true;
    std::optional<Row> current_;
    std::optional<std::string> currentSound_;
    ThreadAffinity affinity_{"SystemSoundService"};
};

}  // namespace nimbrel
