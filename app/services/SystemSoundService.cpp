/*
 * Plays one sound at a time from a constant table shared by alert intents and feedback cues. The
 * public calls turn their enum into a row number with rowOf, and start and stopRow work on that
 * number alone. current_ and currentSound_ are set and cleared together, and they still describe a
 * sound that has ended by itself. The enabled flag gates only play for an intent; emit and the
 * feedback cues pass it by.
 */
#include "app/services/SystemSoundService.h"

#include <algorithm>
#include <variant>

namespace nimbrel {

namespace {

struct CueSound {
    std::variant<SystemSoundIntent, FeedbackSoundCue> cue;
    std::string_view rawValue;
    // A cue of resources/sounds (SoundCueClient::cueNames), and the one in its place when the program
    // lacks it (empty: none).
    std::string_view sound;
    std::string_view fallback;
    double volume;
};

// Which sound each cue plays and how loud: the program's own cues.
constexpr std::array<CueSound, 7> cueSounds{{
    {SystemSoundIntent::lowBattery, "lowBattery", "falling-pair", {}, 0.6},
    {SystemSoundIntent::sleepFocus, "sleepFocus", "soft-hum", {}, 0.6},
    {SystemSoundIntent::calendarEvent, "calendarEvent", "bright-bell", {}, 0.4},
    {SystemSoundIntent::hourlyChime, "hourlyChime", "glass-tick", {}, 0.25},
    {FeedbackSoundCue::lock, "lock", "lock", "glass-tick", 0.35},
    {FeedbackSoundCue::unlock, "unlock", "unlock", "glass-tick", 0.35},
    {FeedbackSoundCue::welcome, "welcome", "welcome", "bright-bell", 0.35},
}};

// Every enumerator needs a row in the table: without one this returns 7, one past the end, and the
// callers index with the result unchecked.
template <typename Cue>
std::size_t rowOf(Cue cue) {
    const auto row = std::find_if(cueSounds.begin(), cueSounds.end(), [cue](const CueSound& candidate) {
        // The cue is wrapped in the variant so that its type is compared too: lowBattery and lock
        // both have the underlying value 0, yet they find rows 0 and 4.
        return candidate.cue == decltype(candidate.cue)(cue);
    });
    return static_cast<std::size_t>(row - cueSounds.begin());
}

bool isFeedback(std::size_t row) {
    return std::holds_alternative<FeedbackSoundCue>(cueSounds[row].cue);
}

}  // namespace

std::string_view SystemSoundService::rawValue(Intent intent) {
    return cueSounds[rowOf(intent)].rawValue;
}

std::optional<SystemSoundService::Intent> SystemSoundService::intent(std::string_view rawValue) {
    for (const CueSound& row : cueSounds) {
        // Feedback rows are skipped, so "lock" gives none although the table has it.
        if (const auto* intent = std::get_if<Intent>(&row.cue); intent && row.rawValue == rawValue) return *intent;
    }
    return std::nullopt;
}

std::string_view SystemSoundService::soundName(Intent intent) {
    return cueSounds[rowOf(intent)].sound;
}

double SystemSoundService::volume(Intent intent) {
    return cueSounds[rowOf(intent)].volume;
}

std::string_view SystemSoundService::soundName(FeedbackSoundCue cue) {
    return cueSounds[rowOf(cue)].sound;
}

std::string_view SystemSoundService::fallbackSoundName(FeedbackSoundCue cue) {
    return cueSounds[rowOf(cue)].fallback;
}

double SystemSoundService::volume(FeedbackSoundCue cue) {
    return cueSounds[rowOf(cue)].volume;
}

void SystemSoundService::setEnabled(bool enabled) {
    affinity_.check();
    isEnabled_ = enabled;
}

void SystemSoundService::play(Intent intent) {
    affinity_.check();
    if (isEnabled_) emit(intent);
}

void SystemSoundService::emit(Intent intent) {
    affinity_.check();
    start(rowOf(intent));
}

void SystemSoundService::stop(std::initializer_list<Intent> intents) {
    affinity_.check();
    for (const Intent intent : intents)
        stopRow(rowOf(intent));
}

void SystemSoundService::play(FeedbackSoundCue cue) {
    affinity_.check();
    start(rowOf(cue));
}

void SystemSoundService::stop() {
    affinity_.check();
    // Without the row check, ending a feedback cue would also cut off an alert that had replaced
    // it.
    if (current_ && isFeedback(*current_)) stopRow(*current_);
}

void SystemSoundService::start(Row row) {
    if (current_) cues_.stop();
    current_.reset();
    currentSound_.reset();
    const CueSound& cue = cueSounds[row];
    // For welcome this tries "welcome" and then "bright-bell", both at 0.35, although
    // calendarEvent plays the same bell at 0.4.
    for (const std::string_view sound : {cue.sound, cue.fallback}) {
        if (!sound.empty() && cues_.play(sound, cue.volume)) {
            // The row is kept besides the name because cues share sounds: "glass-tick" may belong
            // to hourlyChime, lock or unlock.
            current_ = row;
            currentSound_ = std::string(sound);
            return;
        }
    }
}

void SystemSoundService::stopRow(Row row) {
    // An empty current_ differs from every row, so this also returns when nothing is current.
    if (current_ != row) return;
    cues_.stop();
    current_.reset();
    currentSound_.reset();
}

}  // namespace nimbrel
