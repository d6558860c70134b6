#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QWidget>

#include "app/design/AnimatedValue.h"
#include "app/design/LockGlassCardSurface.h"
#include "app/lock/LockMediaCardView.h"
#include "app/lock/LockScreenContent.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Subscription.h"
#include "platform/x11/X11DesktopWallpaper.h"

namespace nimbrel {

class LockScreenContentModel;

// The card's glass surface, with the corners of the widget size, around `body` padded `inset` points on
// every side, with room for its shadow around it or none, over `backdrop` (LockGlassCardSurface); a child
// of `parent`.
LockGlassCardSurface* makeLockCardSurface(const AppearanceModel& appearance, LockScreenWidgetSize size,
                                          LockCardShadow shadow, QWidget* body, int inset,
                                          std::optional<ObservableReader<bool>> backdrop, QWidget* parent);

// What the lock card's root view reads besides what its cards read; all of it outlives the view.
struct LockGlanceInputs {
    const LockScreenContentModel& content;
    LockCardEnvironment card;
};

// The lock card's root view: the card for the content model's content (media, timer or calendar, nothing
// without content) on the card's glass, padded 14 or 16 points for media by widget size and 24 points
// for the others. A card of another kind replaces the shown one; one of the same kind takes the new
// snapshot. A card of another kind, or none, fades the shown card out as the new one fades in, on the frame
// clock by the motion level: an ease-out of 0.2 s at full motion, the reduced fade when reduced, at once
// when off. It takes the pointer only while the interaction flag is set. Beneath the card it draws the
// desktop's wallpaper where its window stands, where the desktop publishes one (X11DesktopWallpaper), read
// again when the window is shown, moved or resized and when the wallpaper changes; the card's glass lets
// it show through. Main thread only.
class LockGlanceView : public QWidget {
    Q_OBJECT
public:
    explicit LockGlanceView(LockGlanceInputs inputs, QWidget* parent = nullptr);
    ~LockGlanceView() override;

    // The card's body now: a LockMediaCardView, LockTimerCardView or LockCalendarCardView; null when empty.
    QWidget* cardBody() const { return body_; }
    LockGlassCardSurface* surface() const { return surface_; }
    // The card fading out, only while a change of kind runs.
    QWidget* leavingCard() const { return leaving_; }
    // How far the change of kind has come: 0 at its start, 1 once settled.
    double transitionProgress() const { return progress_.value(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Follows the moves of the window the view stands in.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showContent(const std::optional<LockScreenContent>& content);
    void rebuild(const std::optional<LockScreenContent>& content);
    // Fades the shown card out and the card of `content` in.
    void changeKind(const std::optional<LockScreenContent>& content);
    void applyProgress(double progress);
    void dropLeavingCard();
    void readWallpaper();

    LockGlanceInputs inputs_;
    LockGlassCardSurface* surface_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* leaving_ = nullptr;
    AnimatedValue progress_;
    std::optional<LockWidgetLayout::ContentKind> shownKind_;
    X11DesktopWallpaper wallpaperSource_;
    // Null while none is drawn.
    QImage wallpaper_;
    // Whether the wallpaper is drawn: the card's backdrop.
    ObservableValue<bool> showsWallpaper_{false};
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
