#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "app/design/AnimatedValue.h"
#include "app/design/ContentTransition.h"
#include "app/design/IslandButtonLook.h"
#include "app/design/ProgressMarkMotion.h"
#include "app/expanded/PlayingIndicatorMotion.h"
#include "app/lock/LockScreenContent.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/Subscription.h"
#include "core/events/HUDActionKind.h"
#include "core/time/WallClock.h"

namespace nimbrel {

class AppearanceModel;
class Executor;
class FrameClock;
class MediaHub;
class PeriodicTickSource;
class TimeSource;

// What the lock card's views read besides their content; all of it outlives the views.
struct LockCardEnvironment {
    const AppearanceModel& appearance;
    ObservableReader<bool> interaction;
    const MediaHub& media;
    const WallClock& wallClock;
    TimeSource& clock;
    // Hovers, presses and the level bars move on it.
    FrameClock& frames;
    Executor& mainExecutor;
    // Where the transport buttons send their actions.
    std::function<void(const HUDActionKind&)> onTransport;
};

// The lock card's media body: cover art, title, artist line and level indicator (bars that move while the
// card takes the pointer at full motion, five dots while paused); the read-only play position, redrawn
// every second while the track plays; and five slots: shuffle, previous, play/pause, next and the audio
// output's symbol, which is no button. A button shows a circle under the pointer and a brighter one while
// pressed, shrinking a little at full motion (eased by the motion level); a release over the pressed
// button hands its action to the environment's transport callback. The row reacts to nothing while the
// card takes no pointer or a player command runs, and play/pause turns a progress mark meanwhile. A failed player
// command shows "Couldn’t control the player" in orange in place of the artist. Main thread only.
class LockMediaCardView : public QWidget {
    Q_OBJECT
public:
    LockMediaCardView(const LockCardEnvironment& environment, LockMediaSnapshot snapshot, QWidget* parent = nullptr);
    ~LockMediaCardView() override;

    void setSnapshot(LockMediaSnapshot snapshot);
    const LockMediaSnapshot& snapshot() const { return snapshot_; }

    // The five slots' rectangles in the view, left to right.
    std::array<QRectF, 5> slotRects() const;
    // The opacity of the circle drawn now behind the button of a slot (0 for the output slot).
    double circleOpacity(std::size_t slot) const;
    double buttonScale(std::size_t slot) const;
    // Whether the level bars move now.
    bool levelIsLive() const { return level_.isLive(); }
    // Whether play/pause shows the progress mark of a running command.
    bool showsProgress() const { return progress_.isShown(); }
    // How far a new track's artwork has faded in over the last one's: 1 once it stands alone.
    double artworkOpacity() const { return artwork_.progress(); }

    // The circle behind a transport button: white at 0.16 while pressed, 0.09 while hovered, else none.
    static double circleOpacityFor(ButtonInteraction interaction);

    // What assistive technologies read of a slot: its label, its value (shuffle's "On" or "Off"), whether
    // it is a button and whether it is selected (shuffle on). None for an empty slot.
    struct SlotDescription {
        QString label{};
        QString value{};
        bool isButton = true;
        bool selected = false;
        bool operator==(const SlotDescription&) const = default;
    };
    std::optional<SlotDescription> slotDescription(std::size_t slot) const;
    // Presses a slot's button as a click does: its action goes to the transport callback while the row
    // may act; the output slot and empty slots do nothing.
    void pressSlot(std::size_t slot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A transport button's eased circle and scale.
    struct ButtonMotion {
        explicit ButtonMotion(FrameClock& frames) : circle(frames, 0), scale(frames, 1) {}
        AnimatedValue circle;
        AnimatedValue scale;
    };

    void followPlayback();
    // Starts or stops the level bars and the progress mark by what the card shows now.
    void updateMotion();
    // The action of the button at `position`, if one is there and may act now.
    std::optional<std::size_t> buttonAt(const QPointF& position) const;
    std::optional<HUDActionKind> actionOf(std::size_t slot) const;
    bool rowIsUsable() const;
    void setPointer(std::optional<std::size_t> hovered, std::optional<std::size_t> pressed);
    void paintHeader(QPainter& painter, double shadow);
    // The artwork, or its placeholder without one, filling `square`.
    static void paintArtwork(QPainter& painter, const QRectF& square, const std::optional<QImage>& artwork);
    void paintPosition(QPainter& painter, const QRectF& row, double shadow);
    void paintTransport(QPainter& painter, double shadow);
    QColor accent() const;
    bool commandFailed() const;
    bool commandRunning() const;

    const LockCardEnvironment& environment_;
    LockMediaSnapshot snapshot_;
    std::shared_ptr<PeriodicTickSource> ticks_;
    PlayingIndicatorMotion level_;
    ProgressMarkMotion progress_;
    std::array<std::unique_ptr<ButtonMotion>, 4> buttons_;
    // The track's artwork; the last track's leaves while a new one fades in over it.
    ContentTransition<std::optional<QImage>> artwork_;
    std::optional<std::size_t> hovered_;
    std::optional<std::size_t> pressed_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
