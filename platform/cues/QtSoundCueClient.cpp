/*
 * Plays a named cue from the compiled-in resources. Each accepted play stops the previous cue and
 * asks for a new player, so the output device is chosen afresh. A missing module or device still
 * counts as success; only an unknown name gives false.
 */
#include "platform/cues/QtSoundCueClient.h"

#include <QString>
#include <QUrl>

#include "platform/AppLogger.h"

namespace nimbrel {

QtSoundCueClient::QtSoundCueClient(MultimediaPlayersSource players) : players_(players) {}
QtSoundCueClient::~QtSoundCueClient() = default;

bool QtSoundCueClient::play(std::string_view cue, double volume) {
    if (!isKnownCue(cue)) {
        return false;
    }
    // After the name check, so an unknown name leaves the current cue playing.
    stop();
    MultimediaPlayers* const players = players_();
    if (players == nullptr) {
        return true;  // Silent; the module's absence is logged once.
    }
    current_ = players->makeSoundEffectPlayer();
    if (!current_) {
        if (!silenceReported_) {
            silenceReported_ = true;
            AppLogger::services().info(QStringLiteral("no audio output device; cue sounds are silent"));
        }
        return true;
    }
    // A device was found, so the next stretch without one is logged again.
    silenceReported_ = false;
    current_->play(QUrl(QStringLiteral("qrc:/sounds/%1.wav")
                            .arg(QString::fromUtf8(cue.data(), static_cast<qsizetype>(cue.size())))),
                   static_cast<float>(volume));
    return true;
}

void QtSoundCueClient::stop() {
    if (current_) {
        current_->stop();
    }
}

std::string QtSoundCueClient::backendName() const {
    // With the default source, this opens the module if nothing has yet.
    const MultimediaPlayers* const players = players_();
    if (players == nullptr) {
        return std::string(name) + " (silent: no multimedia module)";
    }
    return players->hasAudioOutput() ? name : std::string(name) + " (silent: no audio output device)";
}

}  // namespace nimbrel
