/*
 * Plays a video into a sink and reports frames, the end and failures to the caller's handlers.
 * Each report runs through dispatch, which counts it on the heap-held Playback; the destructor
 * reads that count to tell whether it was called from within a handler and so must put off the
 * deletion.
 */
#include "multimedia/QtVideoFramePlayer.h"

#include <QVideoFrame>

namespace nimbrel {

QtVideoFramePlayer::QtVideoFramePlayer() : playback_(new Playback) {
    // No audio output: the player stays silent.
    playback_->player.setVideoSink(&playback_->sink);
}

QtVideoFramePlayer::~QtVideoFramePlayer() {
    // Nothing of the playback reaches the handlers any more.
    QObject::disconnect(&playback_->player, nullptr, playback_, nullptr);
    QObject::disconnect(&playback_->sink, nullptr, playback_, nullptr);
    // Stopped only after the disconnects, since stopping can raise signals that would call
    // handlers whose owner is going away.
    playback_->player.stop();
    if (playback_->dispatching > 0) {
        playback_->deleteLater();
    } else {
        delete playback_;
    }
}

template <typename Call>
void QtVideoFramePlayer::dispatch(Playback& playback, Call call) {
    // A count and not a flag, because a handler may set off another signal: nested calls count 1,
    // 2, then back to 1 and 0. The Playback is used instead of the player object, which may be
    // gone once the call returns.
    ++playback.dispatching;
    call(playback.handlers);
    --playback.dispatching;
}

void QtVideoFramePlayer::start(const QUrl& video, double rate, Handlers handlers) {
    Playback* const playback = playback_;
    playback->handlers = std::move(handlers);
    QObject::connect(&playback->sink, &QVideoSink::videoFrameChanged, playback, [playback](const QVideoFrame& frame) {
        if (!frame.isValid()) return;
        const QImage image = frame.toImage();
        if (!image.isNull()) dispatch(*playback, [&](Handlers& to) { to.frame(image); });
    });
    QObject::connect(&playback->player, &QMediaPlayer::mediaStatusChanged, playback,
                     [playback](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia) {
                             dispatch(*playback, [](Handlers& to) { to.ended(); });
                         } else if (status == QMediaPlayer::InvalidMedia) {
                             const QString failure = playback->player.errorString();
                             dispatch(*playback, [&](Handlers& to) { to.failed(failure); });
                         }
                     });
    QObject::connect(&playback->player, &QMediaPlayer::errorOccurred, playback,
                     [playback](QMediaPlayer::Error, const QString& description) {
                         dispatch(*playback, [&](Handlers& to) { to.failed(description); });
                     });
    // Set only after the handlers are connected, so that an early failure is not missed.
    playback->player.setSource(video);
    playback->player.setPlaybackRate(rate);
    playback->player.play();
}

bool QtVideoFramePlayer::hasFailed() const {
    return playback_->player.error() != QMediaPlayer::NoError ||
           playback_->player.mediaStatus() == QMediaPlayer::InvalidMedia;
}

}  // namespace nimbrel
