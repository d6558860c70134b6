/*
 * Joins a headset's picture, its arrival, the breathing and the video player in one widget.
 * resolve() picks the picture from the host's style and the user's preference, then calls
 * updateMotion(), which switches breathing and video to suit the picture, the motion setting and
 * visibility. Showing and hiding run updateMotion() again. The arrival, the breathing timer and
 * the player request repaints, and paintEvent() reads their current values.
 */
#include "app/bluetooth/HeadphoneArtworkView.h"

#include <QPainter>

#include "app/bluetooth/HeadphoneArtworkPainter.h"
#include "app/bluetooth/HeadphoneArtworkPlayer.h"
#include "app/bluetooth/HeadphoneArtworkResolver.h"
#include "app/bluetooth/HeadphonePosterCache.h"
#include "app/design/AnimatedValue.h"
#include "app/design/AppearanceModel.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/QtColor.h"

namespace nimbrel {

HeadphoneArtworkView::HeadphoneArtworkView(Environment environment, const QString& deviceName,
                                           const QString& symbolName, const RGBAColor& fallbackTint,
                                           std::optional<HeadphoneArtworkStyle> style, QWidget* parent)
    : QWidget(parent),
      environment_(environment),
      deviceName_(deviceName),
      symbolName_(symbolName),
      fallbackTint_(fallbackTint),
      style_(style),
      breathing_([this] { update(); }) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Created whatever the motion setting is; showEvent() chooses between the spring and no
    // animation. Until then progress is 0 and the content is transparent.
    if (environment_.frames) {
        arrival_ = std::make_unique<AnimatedValue>(*environment_.frames, 0.0);
        arrival_->setChangeHandler([this](double) { update(); });
    }
    if (environment_.preferences) {
        preferenceObservation_ = environment_.preferences->bluetooth().addObserver(
            [this](const BluetoothNotificationSettings&) { resolve(); });
    }
    // Called directly as well, so there is a picture even without preferences to observe.
    resolve();
}

HeadphoneArtworkView::~HeadphoneArtworkView() = default;

bool HeadphoneArtworkView::fullMotion() const {
    return !environment_.appearance || environment_.appearance->motionBehavior() == ResolvedMotionBehavior::full;
}

void HeadphoneArtworkView::resolve() {
    std::optional<HeadphoneArtworkStyle> preferred;
    if (environment_.preferences) preferred = environment_.preferences->bluetooth().value().artworkStyle;
    picture_ =
        HeadphoneArtworkLook::picture(deviceName_, symbolName_, HeadphoneArtworkLook::effectiveStyle(style_, preferred),
                                      HeadphoneArtworkResolver::applicationBundle(), HeadphonePosterCache::shared());
    // Must follow the new picture: a change from poster to symbol ends the video and may start the
    // breathing.
    updateMotion();
    update();
}

void HeadphoneArtworkView::updateMotion() {
    // Motion is read afresh on each call, so a change to it takes effect with the next show, hide
    // or preference change.
    const ResolvedMotionBehavior motion = fullMotion() ? ResolvedMotionBehavior::full : ResolvedMotionBehavior::off;
    // A hidden view needs no redraws, so the timer stops; with a poster it stays stopped and the
    // breathing factor is 1.
    breathing_.setRunning(isVisible() && !picture_.showsPoster() &&
                          HeadphoneArtworkLook::breathes(environment_.playbackActive, motion));
    if (!HeadphoneArtworkLook::playsVideo(picture_, environment_.playbackActive, motion)) {
        // The player drops its frame handler as it is destroyed, so the repaint that brings back
        // the still poster is requested here.
        player_.reset();
        update();
        return;
    }
    // An existing player is kept and configured again, so hiding the view does not discard it.
    if (!player_) {
        player_ = std::make_unique<HeadphoneArtworkPlayer>();
        player_->setFrameHandler([this] { update(); });
    }
    // Shown here means on screen: the view and every ancestor shown, in a window that is shown.
    player_->configure(HeadphoneArtworkLook::videoURL(*picture_.video), isVisible());
}

double HeadphoneArtworkView::arrivalProgress() const {
    return arrival_ ? arrival_->value() : 1.0;
}

double HeadphoneArtworkView::drawnScale() const {
    // At arrival progress 0.5 this is 0.91; a breath at its peak of 1.018 would make the drawn
    // scale about 0.926.
    const double arrival = HeadphoneArtworkLook::arrivalScale +
                           (1 - HeadphoneArtworkLook::arrivalScale) * arrivalProgress();
    return arrival * breathing_.factor();
}

double HeadphoneArtworkView::drawnOpacity() const {
    return arrivalProgress();
}

void HeadphoneArtworkView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The arrival belongs to the first show only; later shows just resume the motion.
    if (!hasArrived_) {
        hasArrived_ = true;
        if (arrival_) {
            arrival_->animateTo(1, fullMotion() ? HeadphoneArtworkLook::arrivalAnimation() : MotionAnimation::none());
        }
    }
    // isVisible() is already true here, so breathing or video can begin.
    updateMotion();
}

void HeadphoneArtworkView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // When the view or an ancestor was hidden, isVisible() is already false, so breathing stops
    // and the player learns that it is off screen.
    updateMotion();
}

void HeadphoneArtworkView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A null frame, from a missing player or one with nothing to show yet, leaves the poster
    // visible.
    HeadphoneArtworkPainter::paint(painter, QRectF(rect()), picture_, toQColor(fallbackTint_), drawnScale(),
                                   drawnOpacity(), player_ ? player_->frame() : QImage());
}

}  // namespace nimbrel
