#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/time/Duration.h"

namespace nimbrel {

// Something the headphone video's player must do, in the order a transition lists them.
struct HeadphoneArtworkPlayerEffect {
    enum class Kind {
        // Drop the player, its observers and both waits; its frame goes, so the poster shows again.
        releasePlayer,
        // Make a muted player for `url`, then seek to the start and play at `playbackRate`.
        startPlayer,
        // The loop: seek to the start and play on at `playbackRate`.
        restartFromStart,
        // After `delay`, report a frame check with `generation`.
        scheduleFrameCheck,
        // After `delay`, report that the retry is due with `generation`.
        scheduleRetry,
        logDebug,
        logDefault,
        logError,
    };

    Kind kind;
    std::uint64_t generation = 0;
    Duration delay = Duration::zero();
    // The video of startPlayer; the message of the log effects.
    std::string text{};

    bool operator==(const HeadphoneArtworkPlayerEffect&) const = default;
};

using HeadphoneArtworkPlayerEffects = std::vector<HeadphoneArtworkPlayerEffect>;

// What a frame check finds of the current playback.
struct HeadphoneArtworkFrameProgress {
    // The video failed to load or to play on; `failure` says why.
    bool failed = false;
    std::string failure{};
    // A frame has been shown, and where playback is, in seconds.
    bool readyForDisplay = false;
    double seconds = 0;
};

// The rules of a headphone video's playback, as a plain value: it plays muted and looping at 2.2 times
// normal speed only while its view is on screen, must show a moving frame within 60 checks 0.1 s apart,
// is retried once 0.3 s after a failure while on screen, and otherwise gives up, leaving the poster.
// Every wait and callback carries the generation it was made under; once a start or a release moved
// the generation on, what it reports changes nothing. Each input returns the effects its owner runs.
class HeadphoneArtworkPlayerStateMachine {
public:
    static constexpr double playbackRate = 2.2;
    static constexpr int frameChecks = 60;
    static constexpr Duration frameCheckInterval = Duration::milliseconds(100);
    static constexpr Duration retryDelay = Duration::milliseconds(300);
    static constexpr int retriesAllowed = 1;
    // Playback this far in, with a frame shown, is moving.
    static constexpr double movingFrameSeconds = 0.02;

    // A video (none: no player is wanted) and whether the view is on screen now. The same video only
    // reconciles; another one releases the player and starts afresh.
    HeadphoneArtworkPlayerEffects configure(const std::optional<std::string>& url, bool presented);
    // The view went on or off screen (or may have).
    HeadphoneArtworkPlayerEffects reconcile(bool presented);
    // The player reached the end of its video.
    HeadphoneArtworkPlayerEffects itemEnded(std::uint64_t generation);
    // The player failed; `presented` is whether the view is on screen now.
    HeadphoneArtworkPlayerEffects failed(std::uint64_t generation, const std::string& description, bool presented);
    // A scheduled frame check came due.
    HeadphoneArtworkPlayerEffects frameCheckDue(std::uint64_t generation, const HeadphoneArtworkFrameProgress& progress,
                                                bool presented);
    // The scheduled retry came due.
    HeadphoneArtworkPlayerEffects retryDue(std::uint64_t generation, bool presented);
    // The host removes the view: everything is released and the video forgotten.
    HeadphoneArtworkPlayerEffects dismantle();

    bool hasPlayer() const { return hasPlayer_; }
    // Why no playback runs: "suspended", "retrying", "stopped" or "failed: " and the reason.
    const std::optional<std::string>& terminalOutcome() const { return terminalOutcome_; }
    const std::optional<std::string>& representedURL() const { return representedURL_; }
    std::uint64_t generation() const { return generation_; }
    int scheduledRetryCount() const { return scheduledRetryCount_; }

private:
    void reconcileInto(bool presented, HeadphoneArtworkPlayerEffects& effects);
    void startInto(HeadphoneArtworkPlayerEffects& effects);
    void releaseInto(bool clearIdentity, const std::optional<std::string>& outcome,
                     HeadphoneArtworkPlayerEffects& effects);
    void failInto(const std::string& description, bool presented, HeadphoneArtworkPlayerEffects& effects);

    std::optional<std::string> representedURL_;
    bool hasPlayer_ = false;
    bool retryPending_ = false;
    bool watching_ = false;
    int checksDone_ = 0;
    std::uint64_t generation_ = 0;
    std::optional<std::string> terminalOutcome_;
    int scheduledRetryCount_ = 0;
    bool wasPresented_ = false;
};

}  // namespace nimbrel
