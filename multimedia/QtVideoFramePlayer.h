#pragma once

#include <QMediaPlayer>
#include <QObject>
#include <QVideoSink>

#include "platform/cues/MultimediaPlayers.h"

namespace nimbrel {

// A video through Qt Multimedia's player, decoded into a video sink. The player, its sink and the
// handlers outlive this object until the event loop runs again when it goes from within a handler, so
// that the handler returns into objects that still exist.
class QtVideoFramePlayer final : public VideoFramePlayer {
public:
    QtVideoFramePlayer();
    ~QtVideoFramePlayer() override;
    QtVideoFramePlayer(const QtVideoFramePlayer&) = delete;
    QtVideoFramePlayer& operator=(const QtVideoFramePlayer&) = delete;

    void start(const QUrl& video, double rate, Handlers handlers) override;
    void play() override { playback_->player.play(); }
    void setPosition(qint64 milliseconds) override { playback_->player.setPosition(milliseconds); }
    qint64 position() const override { return playback_->player.position(); }
    bool isBuffered() const override { return playback_->player.mediaStatus() == QMediaPlayer::BufferedMedia; }
    bool hasFailed() const override;
    QString failure() const override { return playback_->player.errorString(); }

private:
    struct Playback : QObject {
        QVideoSink sink;
        QMediaPlayer player;
        Handlers handlers;
        // How many handlers are running now.
        int dispatching = 0;
    };

    // Runs `call` on the handlers, counted as dispatching.
    template <typename Call>
    static void dispatch(Playback& playback, Call call);

    Playback* playback_;
};

}  // namespace nimbrel
