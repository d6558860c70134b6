#include "app/bluetooth/HeadphoneArtworkPlayer.h"

#include <chrono>
#include <cmath>

#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>

#include "app/shell/AppLogger.h"

namespace nimbrel {
namespace {

using PlayerEffect = HeadphoneArtworkPlayerEffect;

std::chrono::milliseconds timerDelayOf(Duration delay) {
    return std::chrono::milliseconds(std::llround(delay.timeInterval() * 1000));
}

}  // namespace

HeadphoneArtworkPlayer::HeadphoneArtworkPlayer(QObject* parent) : QObject(parent) {
    frameCheck_.setSingleShot(true);
    retry_.setSingleShot(true);
    connect(&frameCheck_, &QTimer::timeout, this,
            [this] { run(machine_.frameCheckDue(frameCheckGeneration_, progress(), presented_)); });
    connect(&retry_, &QTimer::timeout, this, [this] { run(machine_.retryDue(retryGeneration_, presented_)); });
}

HeadphoneArtworkPlayer::~HeadphoneArtworkPlayer() {
    frameHandler_ = nullptr;
    run(machine_.dismantle());
}

void HeadphoneArtworkPlayer::configure(const QUrl& video, bool presented) {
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
    if (player_) {
        // Nothing of the released playback reaches the machine any more. A release may come from one of
        // the player's own signals, so the player goes once that has returned; the two go with this
        // object at the latest.
        player_->disconnect(this);
        sink_->disconnect(this);
        player_->stop();
        for (QObject* released : {static_cast<QObject*>(player_.release()), static_cast<QObject*>(sink_.release())}) {
            released->setParent(this);
            released->deleteLater();
        }
    }
    framesShown_ = 0;
    rateApplied_ = false;
    setFrame(QImage());
}

void HeadphoneArtworkPlayer::start(const QUrl& video, std::uint64_t generation) {
    // No audio output: the player stays silent.
    player_ = std::make_unique<QMediaPlayer>();
    sink_ = std::make_unique<QVideoSink>();
    player_->setVideoSink(sink_.get());
    connect(sink_.get(), &QVideoSink::videoFrameChanged, this,
            [this, generation](const QVideoFrame& frame) { frameArrived(generation, frame); });
    connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this,
            [this, generation](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia) {
                    run(machine_.itemEnded(generation));
                } else if (status == QMediaPlayer::InvalidMedia) {
                    run(machine_.failed(generation, player_->errorString().toStdString(), presented_));
                }
            });
    connect(
        player_.get(), &QMediaPlayer::errorOccurred, this,
        [this, generation](QMediaPlayer::Error, const QString& description) {
            run(machine_.failed(generation, description.isEmpty() ? "unknown" : description.toStdString(), presented_));
        });
    player_->setSource(video);
    player_->setPlaybackRate(HeadphoneArtworkPlayerStateMachine::playbackRate);
    player_->play();
}

void HeadphoneArtworkPlayer::restartFromStart() {
    player_->play();
    player_->setPosition(0);
}

void HeadphoneArtworkPlayer::frameArrived(std::uint64_t generation, const QVideoFrame& frame) {
    if (generation != machine_.generation() || !frame.isValid()) return;
    QImage image = frame.toImage();
    if (image.isNull()) return;
    // The pipeline takes its rate with a seek, and only once it plays: a seek while it still prerolls
    // (its first frame) breaks it.
    if (++framesShown_ > 1 && !rateApplied_ && player_->mediaStatus() == QMediaPlayer::BufferedMedia) {
        rateApplied_ = true;
        player_->setPosition(0);
    }
    setFrame(std::move(image));
}

HeadphoneArtworkFrameProgress HeadphoneArtworkPlayer::progress() const {
    if (!player_) return {};
    const bool failed = player_->error() != QMediaPlayer::NoError ||
                        player_->mediaStatus() == QMediaPlayer::InvalidMedia;
    return {.failed = failed,
            .failure = player_->errorString().toStdString(),
            .readyForDisplay = framesShown_ > 0,
            .seconds = static_cast<double>(player_->position()) / 1000.0};
}

void HeadphoneArtworkPlayer::setFrame(QImage frame) {
    if (frame.isNull() && frame_.isNull()) return;
    frame_ = std::move(frame);
    if (frameHandler_) frameHandler_();
}

}  // namespace nimbrel
