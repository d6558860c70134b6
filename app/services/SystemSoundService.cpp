#include "app/services/SystemSoundService.h"

#include <algorithm>

namespace nimbrel {

namespace {

struct IntentSound {
    SystemSoundIntent intent;
    std::string_view rawValue;
    // A cue of resources/sounds (SoundCueClient::cueNames).
    std::string_view sound;
};

// Which sound each intent plays: the program's own cues.
constexpr std::array<IntentSound, 4> intentSounds{{
    {SystemSoundIntent::lowBattery, "lowBattery", "falling-pair"},
    {SystemSoundIntent::sleepFocus, "sleepFocus", "soft-hum"},
    {SystemSoundIntent::calendarEvent, "calendarEvent", "bright-bell"},
    {SystemSoundIntent::hourlyChime, "hourlyChime", "glass-tick"},
}};

const IntentSound& entry(SystemSoundIntent intent) {
    return *std::find_if(intentSounds.begin(), intentSounds.end(),
                         [intent](const IntentSound& row) { return row.intent == intent; });
}

}  // namespace

std::string_view SystemSoundService::rawValue(Intent intent) {
    return entry(intent).rawValue;
}

std::optional<SystemSoundService::Intent> SystemSoundService::intent(std::string_view rawValue) {
    const auto row = std::find_if(intentSounds.begin(), intentSounds.end(),
                                  [rawValue](const IntentSound& candidate) { return candidate.rawValue == rawValue; });
    if (row == intentSounds.end()) {
        return std::nullopt;
    }
    return row->intent;
}

std::string_view SystemSoundService::soundName(Intent intent) {
    return entry(intent).sound;
}

void SystemSoundService::setEnabled(bool enabled) {
    affinity_.check();
    isEnabled_ = enabled;
}

void SystemSoundService::play(Intent intent) {
    affinity_.check();
    if (isEnabled_) {
        emit(intent);
    }
}

void SystemSoundService::emit(Intent intent) {
    affinity_.check();
    if (currentSound_) {
        cues_.stop();
    }
    const std::string_view sound = soundName(intent);
    if (cues_.play(sound, volume)) {
        currentSound_ = std::string(sound);
    } else {
        currentSound_.reset();
    }
}

}  // namespace nimbrel
