/*
 * Plays one bundled cue sound at a time on the default audio output. Each play looks the device up
 * again, so an output that appears or changes between cues is picked up. With no device the cue
 * counts as played but stays silent.
 */
#include "platform/QtSoundCueClient.h"

#include <QAudioDevice>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

namespace nimbrel {

namespace {

Q_LOGGING_CATEGORY(soundCueLog, "com.nimbrel.app.services")

bool hasOutputDevice() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

}  // namespace

QtSoundCueClient::QtSoundCueClient() = default;
QtSoundCueClient::~QtSoundCueClient() = default;

bool QtSoundCueClient::play(std::string_view cue, double volume) {
    if (!isKnownCue(cue)) {
        return false;
    }
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        // Logged once per silent stretch; the flag is cleared when a device is found, so a later
        // loss is logged again.
        if (!silenceReported_) {
            silenceReported_ = true;
            qCInfo(soundCueLog) << "no audio output device; cue sounds are silent";
        }
        // False is kept for an unknown cue; a missing device is no error to the caller.
        return true;
    }
    silenceReported_ = false;
    current_ = std::make_unique<QSoundEffect>(device);
    current_->setSource(QUrl(
        QStringLiteral("qrc:/sounds/%1.wav").arg(QString::fromUtf8(cue.data(), static_cast<qsizetype>(cue.size())))));
    current_->setLoopCount(1);
    current_->setVolume(static_cast<float>(volume));
    current_->play();
    return true;
}

void QtSoundCueClient::stop() {
    if (current_) {
        current_->stop();
    }
}

std::string QtSoundCueClient::backendName() const {
    return hasOutputDevice() ? name : std::string(name) + " (silent: no audio output device)";
}

}  // namespace nimbrel
