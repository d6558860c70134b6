#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QImage>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include "core/bluetooth/HeadphoneArtworkPlayerStateMachine.h"
#include "platform/cues/MultimediaModule.h"

namespace nimbrel {

// Plays a headset's video for the view that shows it, as HeadphoneArtworkPlayerStateMachine decides:
// muted, looping at 2.2 times normal speed, only while the host says it is on screen, watched for a
// moving frame, retried once. The host paints `frame()` over the poster's place; it is null whenever no
// frame is there to show (before the first, after a failure, while off screen). The multimedia module's
// player decodes the frames (a missing module fails playback, and the poster stays); everything runs on
// the main thread, and each player's reports and waits carry the generation they were made under.
// Destroying it releases everything.
class HeadphoneArtworkPlayer : public QObject {
    Q_OBJECT
public:
    explicit HeadphoneArtworkPlayer(QObject* parent = nullptr,
                                    MultimediaPlayersSource players = &MultimediaModule::players);
    ~HeadphoneArtworkPlayer() override;

    // The video (a "qrc:" or file URL) and whether the host is on screen now.
    void configure(const QUrl& video, bool presented);
    // The host went on or off screen (or may have).
    void setPresented(bool presented);
    // Called whenever `frame()` changes.
    void setFrameHandler(std::function<void()> handler) { frameHandler_ = std::move(handler); }

    const QImage& frame() const { return frame_; }
    const HeadphoneArtworkPlayerStateMachine& machine() const { return machine_; }
    bool isPlaying() const { return player_ != nullptr; }

private:
    void run(const HeadphoneArtworkPlayerEffects& effects);
    void release();
    void start(const QUrl& video, std::uint64_t generation);
    void restartFromStart();
    void frameArrived(std::uint64_t generation, QImage image);
    HeadphoneArtworkFrameProgress progress() const;
    void setFrame(QImage frame);

    MultimediaPlayersSource players_;
    HeadphoneArtworkPlayerStateMachine machine_;
    bool presented_ = false;
    std::unique_ptr<VideoFramePlayer> player_;
    // The frames the current player has shown.
    int framesShown_ = 0;
    bool rateApplied_ = false;
    QTimer frameCheck_;
    QTimer retry_;
    std::uint64_t frameCheckGeneration_ = 0;
    std::uint64_t retryGeneration_ = 0;
    QImage frame_;
    std::function<void()> frameHandler_;
};

}  // namespace nimbrel
