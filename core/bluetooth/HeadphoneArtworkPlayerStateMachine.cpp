/*
 * Tracks the playback of one video and answers each input with a list of effects for the owner to
 * run in order. Starting and releasing both advance the generation, so callbacks from an earlier
 * playback are recognised and ignored. A playback goes from start through frame checks to a moving
 * frame, or through a failure to one delayed retry and then a final outcome. The outcome text is
 * also state: it decides whether reconciling may start a player.
 */
#include "core/bluetooth/HeadphoneArtworkPlayerStateMachine.h"

#include <cmath>

namespace nimbrel {
namespace {

using Effect = HeadphoneArtworkPlayerEffect;

constexpr const char* suspendedOutcome = "suspended";
constexpr const char* retryingOutcome = "retrying";
constexpr const char* failedPrefix = "failed: ";

Effect logEffect(Effect::Kind level, std::string message) {
    return {.kind = level, .text = std::move(message)};
}

}  // namespace

// A changed video is released before the new one is stored, and the old outcome and retry count
// are cleared so that neither holds the new video back.
HeadphoneArtworkPlayerEffects HeadphoneArtworkPlayerStateMachine::configure(const std::optional<std::string>& url,
                                                                            bool presented) {
    HeadphoneArtworkPlayerEffects effects;
    if (url != representedURL_) {
        releaseInto(false, std::nullopt, effects);
        representedURL_ = url;
        terminalOutcome_.reset();
        scheduledRetryCount_ = 0;
    }
    reconcileInto(presented, effects);
    return effects;
}

HeadphoneArtworkPlayerEffects HeadphoneArtworkPlayerStateMachine::reconcile(bool presented) {
    HeadphoneArtworkPlayerEffects effects;
    reconcileInto(presented, effects);
    return effects;
}

// Brings the player in line with visibility. Playback starts only with a video, no player, and an
// outcome that is absent or "suspended"; "retrying" blocks it so that a repeated call cannot cut
// the retry delay short.
void HeadphoneArtworkPlayerStateMachine::reconcileInto(bool presented, HeadphoneArtworkPlayerEffects& effects) {
    if (presented != wasPresented_) {
        wasPresented_ = presented;
        if (presented) {
            // Presented anew: one more retry, and a failure no longer holds playback off.
            scheduledRetryCount_ = 0;
            if (terminalOutcome_ && terminalOutcome_->starts_with(failedPrefix)) terminalOutcome_ = suspendedOutcome;
        }
    }
    if (!presented) {
        // With nothing running or pending there is nothing to release, and an earlier failure
        // keeps its reason.
        if (hasPlayer_ || retryPending_) releaseInto(false, std::string(suspendedOutcome), effects);
        return;
    }
    if (hasPlayer_ || !representedURL_) return;
    if (!terminalOutcome_ || *terminalOutcome_ == suspendedOutcome) startInto(effects);
}

// The retry count is left alone here, since a retry also starts through this method and must not
// earn itself another.
void HeadphoneArtworkPlayerStateMachine::startInto(HeadphoneArtworkPlayerEffects& effects) {
    terminalOutcome_.reset();
    ++generation_;
    hasPlayer_ = true;
    watching_ = true;
    checksDone_ = 0;
    effects.push_back({.kind = Effect::Kind::startPlayer, .generation = generation_, .text = *representedURL_});
    effects.push_back(logEffect(Effect::Kind::logDebug, "headphone artwork playback started"));
    // The first check is due at once and the others follow 0.1 s apart, so the sixtieth falls at
    // about 5.9 s and the timeout at about 6 s.
    effects.push_back({.kind = Effect::Kind::scheduleFrameCheck, .generation = generation_, .delay = Duration::zero()});
}

void HeadphoneArtworkPlayerStateMachine::releaseInto(bool clearIdentity, const std::optional<std::string>& outcome,
                                                     HeadphoneArtworkPlayerEffects& effects) {
    // The generation moves on before the effect is made, so the release carries the new number and
    // waits set up earlier no longer match.
    ++generation_;
    effects.push_back({.kind = Effect::Kind::releasePlayer, .generation = generation_});
    hasPlayer_ = false;
    retryPending_ = false;
    watching_ = false;
    if (clearIdentity) representedURL_.reset();
    // Without an outcome the previous one stays; configure then clears it itself.
    if (outcome) terminalOutcome_ = outcome;
}

// A loop keeps the same generation, so frame checks already under way remain valid.
HeadphoneArtworkPlayerEffects HeadphoneArtworkPlayerStateMachine::itemEnded(std::uint64_t generation) {
    if (generation != generation_ || !hasPlayer_) return {};
    return {{.kind = Effect::Kind::restartFromStart, .generation = generation_}};
}

HeadphoneArtworkPlayerEffects HeadphoneArtworkPlayerStateMachine::failed(std::uint64_t generation,
                                                                         const std::string& description,
                                                                         bool presented) {
    HeadphoneArtworkPlayerEffects effects;
    if (generation == generation_ && hasPlayer_) failInto(description, presented, effects);
    return effects;
}

// With one retry allowed, the first failure on screen raises the count from 0 to 1 and schedules a
// retry; the next finds 1 < 1 false and ends as "failed: " plus the description. Off screen, the
// first failure is already final.
void HeadphoneArtworkPlayerStateMachine::failInto(const std::string& description, bool presented,
                                                  HeadphoneArtworkPlayerEffects& effects) {
    if (presented && scheduledRetryCount_ < retriesAllowed) {
        ++scheduledRetryCount_;
        effects.push_back(logEffect(
            Effect::Kind::logDefault,
            "headphone artwork playback recovery scheduled; attempt=" + std::to_string(scheduledRetryCount_)));
        releaseInto(false, std::string(retryingOutcome), effects);
        // This must follow the release, which clears the flag and sets the generation that the
        // retry has to carry.
        retryPending_ = true;
        effects.push_back({.kind = Effect::Kind::scheduleRetry, .generation = generation_, .delay = retryDelay});
        return;
    }
    effects.push_back(logEffect(Effect::Kind::logError, "headphone artwork playback failed after bounded recovery"));
    releaseInto(false, failedPrefix + description, effects);
}

HeadphoneArtworkPlayerEffects HeadphoneArtworkPlayerStateMachine::frameCheckDue(
    std::uint64_t generation, const HeadphoneArtworkFrameProgress& progress, bool presented) {
    HeadphoneArtworkPlayerEffects effects;
    // Checks also stop counting once a moving frame was seen, although the player lives on.
    if (generation != generation_ || !watching_) return effects;
    if (checksDone_ == frameChecks) {
        // The sixtieth wait is over without a moving frame.
        failInto("playback timeout", presented, effects);
        return effects;
    }
    ++checksDone_;
    if (progress.failed) {
        failInto(progress.failure.empty() ? "unknown" : progress.failure, presented, effects);
        return effects;
    }
    // The finite test rejects an infinite position, which would otherwise pass as moving. A
    // position of exactly 0.02 s is not enough.
    if (progress.readyForDisplay && std::isfinite(progress.seconds) && progress.seconds > movingFrameSeconds) {
        watching_ = false;
        effects.push_back(logEffect(Effect::Kind::logDebug, "headphone artwork playback produced a moving frame"));
        return effects;
    }
    effects.push_back(
        {.kind = Effect::Kind::scheduleFrameCheck, .generation = generation_, .delay = frameCheckInterval});
    return effects;
}

HeadphoneArtworkPlayerEffects HeadphoneArtworkPlayerStateMachine::retryDue(std::uint64_t generation, bool presented) {
    HeadphoneArtworkPlayerEffects effects;
    // Off screen nothing changes here; the flag stays set so that a later reconcile can release
    // and mark playback suspended.
    if (generation != generation_ || !retryPending_ || terminalOutcome_ != retryingOutcome || !presented) {
        return effects;
    }
    retryPending_ = false;
    // The outcome has to leave "retrying" first, because reconciling starts a player only from an
    // absent or suspended one.
    terminalOutcome_ = suspendedOutcome;
    reconcileInto(presented, effects);
    return effects;
}

HeadphoneArtworkPlayerEffects HeadphoneArtworkPlayerStateMachine::dismantle() {
    HeadphoneArtworkPlayerEffects effects;
    // Forgetting the visibility makes the next time on screen count as a new presentation.
    wasPresented_ = false;
    scheduledRetryCount_ = 0;
    releaseInto(true, std::string("stopped"), effects);
    return effects;
}

}  // namespace nimbrel
