#pragma once

#include <functional>
#include <memory>

#include <QImage>
#include <QString>
#include <QUrl>

namespace nimbrel {

// The program's use of Qt Multimedia, which only the multimedia module (multimedia/) links: the program
// opens the module at first use (MultimediaModule), so that Qt Multimedia, the sound server's library
// and the codecs they bring are not mapped when it starts. Main thread only.

// A cue sound on the audio output device it was made for.
class SoundEffectPlayer {
public:
    virtual ~SoundEffectPlayer() = default;
    // Plays `source` (a WAV file) once at `volume` (0...1).
    virtual void play(const QUrl& source, float volume) = 0;
    virtual void stop() = 0;
};

// A video decoded into images, without sound.
class VideoFramePlayer {
public:
    // Called on the main thread while the player lives, never after; a handler may destroy the player.
    struct Handlers {
        // Each decoded frame that makes an image.
        std::function<void(const QImage&)> frame;
        // The end of the video.
        std::function<void()> ended;
        // The video cannot be played: its description, which may be empty.
        std::function<void(const QString&)> failed;
    };

    virtual ~VideoFramePlayer() = default;
    // Plays `video` (a "qrc:" or file URL) at `rate` times normal speed.
    virtual void start(const QUrl& video, double rate, Handlers handlers) = 0;
    virtual void play() = 0;
    virtual void setPosition(qint64 milliseconds) = 0;
    virtual qint64 position() const = 0;
    // Whether enough is buffered to play on.
    virtual bool isBuffered() const = 0;
    // Whether playback failed, and the player's description of why.
    virtual bool hasFailed() const = 0;
    virtual QString failure() const = 0;
};

// What the module makes. It lives as long as the process.
class MultimediaPlayers {
public:
    // Whether the computer has a default audio output device now.
    virtual bool hasAudioOutput() const = 0;
    // A player on the default audio output device of now; null when there is none.
    virtual std::unique_ptr<SoundEffectPlayer> makeSoundEffectPlayer() = 0;
    virtual std::unique_ptr<VideoFramePlayer> makeVideoFramePlayer() = 0;

protected:
    ~MultimediaPlayers() = default;
};

// The module's one exported function, by this name: its players.
using MultimediaPlayersFactory = MultimediaPlayers*();
inline constexpr const char* multimediaPlayersFactoryName = "nimbrel_multimedia_players";

}  // namespace nimbrel
