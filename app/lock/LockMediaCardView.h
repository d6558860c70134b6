#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "app/lock/LockScreenContent.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/Subscription.h"
#include "core/events/HUDActionKind.h"
#include "core/time/WallClock.h"

namespace nimbrel {

class AppearanceModel;
class Executor;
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
    Executor& mainExecutor;
    // Where the transport buttons send their actions.
    std::function<void(const HUDActionKind&)> onTransport;
};

// The lock card's media body: cover art, title, artist line and level indicator; the read-only play
// position, redrawn every second while the track plays; and five slots: shuffle, previous, play/pause,
// next and the audio output. The buttons hand their action to the environment's transport callback; a
// failed player command shows "Couldn’t control the player" in orange in place of the artist. Main
// thread only.
class LockMediaCardView : public QWidget {
    Q_OBJECT
public:
    LockMediaCardView(const LockCardEnvironment& environment, LockMediaSnapshot snapshot, QWidget* parent = nullptr);
    ~LockMediaCardView() override;

    void setSnapshot(LockMediaSnapshot snapshot);

    // The five slots' rectangles in the view, left to right.
    std::array<QRectF, 5> slotRects() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void followPlayback();
    void paintHeader(QPainter& painter, double shadow);
    void paintPosition(QPainter& painter, const QRectF& row, double shadow);
    void paintTransport(QPainter& painter, double shadow);
    QColor accent() const;
    bool commandFailed() const;
    bool commandRunning() const;

    const LockCardEnvironment& environment_;
    LockMediaSnapshot snapshot_;
    std::shared_ptr<PeriodicTickSource> ticks_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
