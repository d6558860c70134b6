#pragma once

#include <QWidget>

#include "app/design/ContentTransition.h"
#include "app/expanded/MediaCardPresentation.h"
#include "app/expanded/MediaSlowActionDelay.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AppearanceModel;
class TimeSource;

// The media card's command feedback line over its transport row: blank, or a symbol (or a progress
// mark) and a message (MediaCardPresentation::feedback). A command still in progress after 0.45 s on
// the continuous clock shows "Updating playback…" until it leaves progress (MediaSlowActionDelay, which
// waits only while the line is shown). A new line fades in over the old one by the motion level
// (MediaCardPresentation::feedbackChange), so a message enters and leaves with its opacity. Takes no
// pointer input; read out as its message.
class MediaFeedbackLineView : public QWidget {
    Q_OBJECT
public:
    // `frames` runs the fades and `continuousClock` the delay; both outlive the line.
    MediaFeedbackLineView(const AppearanceModel& appearance, FrameClock& frames, TimeSource& continuousClock,
                          QWidget* parent = nullptr);
    ~MediaFeedbackLineView() override;

    void setPhase(const MediaHub::ActionPhase& phase);
    const MediaFeedbackLine& line() const { return line_.current(); }
    const ContentTransition<MediaFeedbackLine>& transition() const { return line_; }
    bool slowActionVisible() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void present();
    void paintLine(QPainter& painter, const MediaFeedbackLine& line) const;

    const AppearanceModel& appearance_;
    MediaHub::ActionPhase phase_;
    ContentTransition<MediaFeedbackLine> line_;
    MediaSlowActionDelay slowAction_;
    Subscription slowActionObservation_;
};

}  // namespace nimbrel
