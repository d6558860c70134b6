#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/services/SystemSoundPlaying.h"
#include "core/concurrency/ThreadAffinity.h"
#include "platform/SoundCueClient.h"

namespace nimbrel {

// The alert-cue player: one cue sound at a time, each intent with its own sound (the table in
// SystemSoundService.cpp), at volume 0.6. Main thread only.
class SystemSoundService final : public SystemSoundPlaying {
public:
    using Intent = SystemSoundIntent;

    static constexpr double volume = 0.6;
    // Every intent, in order.
    static constexpr std::array<Intent, 4> allIntents{Intent::lowBattery, Intent::sleepFocus, Intent::calendarEvent,
                                                      Intent::hourlyChime};

    // The intent's raw value is its case name ("lowBattery"); a raw value that names no case gives none.
    static std::string_view rawValue(Intent intent);
    static std::optional<Intent> intent(std::string_view rawValue);
    // The name of the intent's cue sound.
    static std::string_view soundName(Intent intent);

    // `cues` outlives the service.
    explicit SystemSoundService(SoundCueClient& cues) : cues_(cues) {}

    // True from construction; nothing turns it off (the sources gate their cues themselves).
    bool isEnabled() const { return isEnabled_; }
    void setEnabled(bool enabled);
    // The name of the sound that plays or played last; absent before the first and after a sound that
    // could not be found.
    const std::optional<std::string>& currentSound() const { return currentSound_; }

    // Plays the intent's sound when enabled, else nothing.
    void play(Intent intent) override;
    // Stops the current sound, then plays the intent's sound once and keeps it as the current sound; a
    // sound the client does not know only clears the current sound. It does not look at isEnabled().
    void emit(Intent intent);

private:
    SoundCueClient& cues_;
    bool isEnabled_ = true;
    std::optional<std::string> currentSound_;
    ThreadAffinity affinity_{"SystemSoundService"};
};

}  // namespace nimbrel
