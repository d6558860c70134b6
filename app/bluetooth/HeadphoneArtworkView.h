#pragma once

#include <memory>
#include <optional>

#include <QWidget>

#include "app/bluetooth/HeadphoneArtworkBreathing.h"
#include "app/bluetooth/HeadphoneArtworkLook.h"
#include "core/appearance/RGBAColor.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AnimatedValue;
class AppearanceModel;
class FrameClock;
class HeadphoneArtworkPlayer;
class HUDPreferencesModel;

// A headset's picture in the frame its host gives it: the product poster, or the device's symbol in
// the host's tint. It arrives growing from 0.82 of its size as it fades in, when motion is full and
// there is a frame clock. While the host allows playback and motion is full, the symbol breathes slowly
// and the poster's video plays over it whenever the view is on screen. Decoration only: its host
// carries the label.
class HeadphoneArtworkView : public QWidget {
    Q_OBJECT
public:
    // What the view reads from its host. Every pointer may be absent: no appearance counts as full
    // motion, no preferences as product models, no frame clock as arriving at once.
    struct Environment {
        const AppearanceModel* appearance = nullptr;
        const HUDPreferencesModel* preferences = nullptr;
        FrameClock* frames = nullptr;
        bool playbackActive = false;
    };

    HeadphoneArtworkView(Environment environment, const QString& deviceName, const QString& symbolName,
                         const RGBAColor& fallbackTint, std::optional<HeadphoneArtworkStyle> style = std::nullopt,
                         QWidget* parent = nullptr);
    ~HeadphoneArtworkView() override;

    const HeadphoneArtworkPicture& picture() const { return picture_; }
    // The scale and opacity the content is drawn at now.
    double drawnScale() const;
    double drawnOpacity() const;
    bool isBreathing() const { return breathing_.isRunning(); }
    // The poster's video player while the video is wanted; none otherwise.
    const HeadphoneArtworkPlayer* player() const { return player_.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool fullMotion() const;
    // 0 before the arrival, 1 once arrived.
    double arrivalProgress() const;
    void resolve();
    void updateMotion();

    Environment environment_;
    QString deviceName_;
    QString symbolName_;
    RGBAColor fallbackTint_;
    std::optional<HeadphoneArtworkStyle> style_;
    HeadphoneArtworkPicture picture_;
    std::unique_ptr<AnimatedValue> arrival_;
    bool hasArrived_ = false;
    HeadphoneArtworkBreathing breathing_;
    std::unique_ptr<HeadphoneArtworkPlayer> player_;
    Subscription preferenceObservation_;
};

}  // namespace nimbrel
