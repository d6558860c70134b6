#pragma once

#include <functional>

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "core/events/MediaContent.h"

namespace nimbrel {

class AppearanceModel;
class FrameClock;
class ScrubBar;

// The media card's position row: elapsed time, the scrub bar and the remaining time, from the hub's
// extrapolated position (MediaCardPresentation::positionRow). It re-reads the position 30 times a
// second only while the track plays and the row is visible; paused, nothing repaints. A committed
// fraction becomes a seek to that share of the track's length.
class MediaPositionRowView : public QWidget {
    Q_OBJECT
public:
    // `position` reads the play position now; `seek` sends a seek in seconds. `track` has a positive
    // duration. `clock` moves the scrub bar; it outlives the row.
    MediaPositionRowView(const AppearanceModel& appearance, FrameClock& clock, const MediaContent& track,
                         double horizontalInset, std::function<double()> position,
                         std::function<void(double seconds)> seek, QWidget* parent = nullptr);

    bool isTicking() const { return ticker_.isActive(); }
    ScrubBar* scrubBar() const { return bar_; }
    const QLabel* elapsedLabel() const { return elapsed_; }
    const QLabel* remainingLabel() const { return remaining_; }
    // Reads the position again and shows it.
    void refresh();
    // Follows a new report of the track (with a positive duration); the scrub bar keeps its hover and drag.
    void setTrack(const MediaContent& track);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTicking();

    const AppearanceModel& appearance_;
    MediaContent track_;
    std::function<double()> position_;
    QLabel* elapsed_;
    QLabel* remaining_;
    ScrubBar* bar_;
    QTimer ticker_;
};

}  // namespace nimbrel
