#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/services/FeedbackSoundPlaying.h"
#include "core/concurrency/ThreadAffinity.h"
#include "platform/SoundCueClient.h"

namespace nimbrel {

// Plays the feedback cues the program carries ("lock", "unlock", "welcome"), each with one of the
// alert cues as its fallback when the program lacks it, at volume 0.35. Main thread only.
class BundledFeedbackSoundPlayer final : public FeedbackSoundPlaying {
public:
    static constexpr double volume = 0.35;

    // The cue's own sound, and the one played in its place when the program lacks that.
    static std::string_view soundName(FeedbackSoundCue cue);
    static std::string_view fallbackSoundName(FeedbackSoundCue cue);

    // `cues` outlives the player.
    explicit BundledFeedbackSoundPlayer(SoundCueClient& cues) : cues_(cues) {}

    // Stops the current sound and plays the cue's; when neither it nor its fallback can be had nothing
    // plays and the current sound keeps its (stopped) name.
    void play(FeedbackSoundCue cue) override;
    // Stops the current sound, if any, and forgets it.
    void stop() override;

    // The sound that plays or played last.
    const std::optional<std::string>& currentSound() const { return currentSound_; }

private:
    SoundCueClient& cues_;
    std::optional<std::string> currentSound_;
    ThreadAffinity affinity_{"BundledFeedbackSoundPlayer"};
};

}  // namespace nimbrel
