/*
 * Carries out what the state machine decides. Calls from the host, elapsed timers and the player's
 * end or failure go to the machine, and run() applies the effects it returns in their order.
 * Starts and waits carry a generation that is handed back with their reports, so a report can be
 * matched to the playback it belongs to. Video frames bypass the machine apart from a check of
 * that generation.
 */
#include "app/bluetooth/HeadphoneArtworkPlayer.h"

#include <chrono>
#include <cmath>

#include <QMetaObject>

#include "platform/AppLogger.h"

namespace nimbrel {
namespace {

using PlayerEffect = HeadphoneArtworkPlayerEffect;

// An interval of 1.25 gives 1250 ms; rounding keeps a product just below a whole number from
// losing a millisecond.
std::chrono::milliseconds timerDelayOf(Duration delay) {
    return std::chrono::milliseconds(std::llround(delay.timeInterval() * 1000));
}

}  // namespace

HeadphoneArtworkPlayer::HeadphoneArtworkPlayer(QObject* parent, MultimediaPlayersSource players)
    : QObject(parent), players_(players) {
    // Each wait reports once, and scheduling it again replaces the one pending.
    frameCheck_.setSingleShot(true);
    retry_.setSingleShot(true);
    connect(&frameCheck_, &QTimer::timeout, this,
            [this] { run(machine_.frameCheckDue(frameCheckGeneration_, progress(), presented_)); });
    connect(&retry_, &QTimer::timeout, this, [this] { run(machine_.retryDue(retryGeneration_, presented_)); });
}

HeadphoneArtworkPlayer::~HeadphoneArtworkPlayer() {
    // Cleared first, because dismantling can clear the frame, and the handler would then call into
    // a host that may itself be going away.
    frameHandler_ = nullptr;
    run(machine_.dismantle());
}

void HeadphoneArtworkPlayer::configure(const QUrl& video, bool presented) {
    // Stored before the machine runs, because timers and failure reports pass it on later.
    presented_ = presented;
    run(machine_.configure(video.toString().toStdString(), presented));
}

void HeadphoneArtworkPlayer::setPresented(bool presented) {
    presented_ = presented;
    run(machine_.reconcile(presented));
}

void HeadphoneArtworkPlayer::run(const HeadphoneArtworkPlayerEffects& effects) {
    for (const PlayerEffect& effect : effects) {
        switch (effect.kind) {
        case PlayerEffect::Kind::releasePlayer:
            release();
            break;
        case PlayerEffect::Kind::startPlayer:
            start(QUrl(QString::fromStdString(effect.text)), effect.generation);
            break;
        case PlayerEffect::Kind::restartFromStart:
            restartFromStart();
            break;
        case PlayerEffect::Kind::scheduleFrameCheck:
            // Kept beside the timer, which carries no data; its handler gives this generation back
            // to the machine.
            frameCheckGeneration_ = effect.generation;
            frameCheck_.start(timerDelayOf(effect.delay));
            break;
        case PlayerEffect::Kind::scheduleRetry:
            retryGeneration_ = effect.generation;
            retry_.start(timerDelayOf(effect.delay));
            break;
        case PlayerEffect::Kind::logDebug:
            AppLogger::sources().debug(QString::fromStdString(effect.text));
            break;
        case PlayerEffect::Kind::logDefault:
            AppLogger::sources().notice(QString::fromStdString(effect.text));
            break;
        case PlayerEffect::Kind::logError:
            AppLogger::sources().error(QString::fromStdString(effect.text));
            break;
        }
    }
}

void HeadphoneArtworkPlayer::release() {
    frameCheck_.stop();
    retry_.stop();
    // Nothing of the released playback reaches the machine any more, even from within its own report.
    player_.reset();
    // The count and the rate flag belong to one player, so the next one waits for its own second
    // frame before the seek in frameArrived().
    framesShown_ = 0;
    rateApplied_ = false;
    // With a null frame the host paints the poster again.
    setFrame(QImage());
}

void HeadphoneArtworkPlayer::start(const QUrl& video, std::uint64_t generation) {
    const auto fail = [this, generation](const QString& description) {
        run(machine_.failed(generation, description.isEmpty() ? "unknown" : description.toStdString(), presented_));
    };
    MultimediaPlayers* const players = players_();
    if (players == nullptr) {
        // Reported as a player's failure would be: after the effects of this start.
        QMetaObject::invokeMethod(
            this, [fail] { fail(QStringLiteral("no multimedia module")); }, Qt::QueuedConnection);
        return;
    }
    player_ = players->makeVideoFramePlayer();
    // The callbacks hold the generation of this start, so a late report is still recognisable
    // after a newer start.
    player_->start(video, HeadphoneArtworkPlayerStateMachine::playbackRate,
                   {.frame = [this, generation](const QImage& image) { frameArrived(generation, image); },
                    .ended = [this, generation] { run(machine_.itemEnded(generation)); },
                    .failed = fail});
}

void HeadphoneArtworkPlayer::restartFromStart() {
    // Playing comes before the seek, since the pipeline takes its rate with a seek only once it
    // plays.
    player_->play();
    player_->setPosition(0);
}

void HeadphoneArtworkPlayer::frameArrived(std::uint64_t generation, QImage image) {
    // A frame of an earlier playback must neither be shown nor counted for the current player.
    if (generation != machine_.generation()) return;
    // The pipeline takes its rate with a seek, and only once it plays: a seek while it still prerolls
    // (its first frame) breaks it.
    if (++framesShown_ > 1 && !rateApplied_ && player_->isBuffered()) {
        // Set before the seek, so that further frames do not seek again and hold the video at its
        // start.
        rateApplied_ = true;
        player_->setPosition(0);
    }
    setFrame(std::move(image));
}

HeadphoneArtworkFrameProgress HeadphoneArtworkPlayer::progress() const {
    if (!player_) return {};
    // One frame is enough to count as ready, while the position lets the machine judge movement;
    // 1500 ms is reported as 1.5 s.
    return {.failed = player_->hasFailed(),
            .failure = player_->failure().toStdString(),
            .readyForDisplay = framesShown_ > 0,
            .seconds = static_cast<double>(player_->position()) / 1000.0};
}

void HeadphoneArtworkPlayer::setFrame(QImage frame) {
    // Going from no frame to no frame is no change, so a release before the first frame causes no
    // repaint.
    if (frame.isNull() && frame_.isNull()) return;
    frame_ = std::move(frame);
    if (frameHandler_) frameHandler_();
}

}  // namespace nimbrel
