#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QWidget>

#include "app/lock/LockMediaCardView.h"
#include "app/sources/MediaHub.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Subscription.h"
#include "core/settings/LockScreenGlassStyle.h"

class QLabel;
class QPainter;

namespace nimbrel {

class LockAudioOutputSource;
class LockGlassCardSurface;

// What the live preview of the lock card's material reads besides the appearance; all of it outlives it.
struct LockMaterialPreviewServices {
    const WallClock& wallClock;
    TimeSource& clock;
    FrameClock& frames;
    Executor& mainExecutor;
    // The sample card names the real current output.
    const LockAudioOutputSource& output;
};

// The painted picture behind the previews, standing in for a wallpaper: a blue-to-sand gradient, a pale
// tilted ellipse, faint vertical lines every 16 points and a white ring.
void paintLockPreviewBackdrop(QPainter& painter, const QRectF& rect);
// The sample album art: 120 x 120, a violet-to-coral sky, a sun and a dark hill. Made once.
const QImage& lockPreviewArtwork();
// The small chip of the narrow preview and the style tiles: a music note on a rounded rectangle (radius
// 7) black at the style's translucent fill opacity, or an opaque dark grey with Reduce Transparency.
void paintLockGlassChip(QPainter& painter, const QRectF& rect, LockScreenGlassStyle style, bool reduceTransparency);

// The tile preview of one glass style: the backdrop in a rounded rectangle (radius 12) filling the tile,
// and a 58 x 26 chip of the style in its middle, whatever the stored frost.
class LockGlassStyleSwatch final : public QWidget {
    Q_OBJECT
public:
    LockGlassStyleSwatch(LockScreenGlassStyle style, const AppearanceModel& appearance, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LockScreenGlassStyle style_;
    const AppearanceModel& appearance_;
    Subscription reduceTransparencyObservation_;
};

// The live preview of the lock card's material on the Lock Screen pane: the real media card, paused on a
// sample track ("Now Playing", "Material preview", 1:12 of 3:00) over the current output, on the card's
// glass over the painted backdrop, sized as the widget size says (184 or 196 high, a card of at most 320 x
// 152 or 360 x 164). Its own player, which no button reaches: the card takes no pointer. Narrower than
// 304 points it shows the style's chip and "Widen Settings to preview the full player." instead. Main
// thread only.
class LockScreenMaterialPreview final : public QWidget {
    Q_OBJECT
public:
    LockScreenMaterialPreview(const AppearanceModel& appearance, const LockMaterialPreviewServices& services,
                              QWidget* parent = nullptr);
    ~LockScreenMaterialPreview() override;

    // The sample card on its glass, shown when the preview is wide enough.
    QWidget& playerCard() const;
    // Where the sample card itself (its glass, without the room for its shadow) stands in the preview.
    QRect cardFrame() const;
    LockMediaCardView& mediaCard() const { return *card_; }
    // The chip and its text, shown instead of the card when the preview is too narrow.
    QWidget& narrowForm() const { return *narrow_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildCard();
    void place();

    const AppearanceModel& appearance_;
    MediaHub hub_;
    ObservableValue<bool> interaction_{false};
    LockCardEnvironment environment_;
    LockMediaSnapshot snapshot_;
    LockGlassCardSurface* surface_ = nullptr;
    LockMediaCardView* card_ = nullptr;
    QWidget* narrow_ = nullptr;
    QWidget* chip_ = nullptr;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
