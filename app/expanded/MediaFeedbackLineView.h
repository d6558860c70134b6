#pragma once

#include <QTimer>
#include <QWidget>

#include "app/expanded/MediaCardPresentation.h"

namespace nimbrel {

class AppearanceModel;

// The media card's command feedback line over its transport row: blank, or a symbol (or a progress
// mark) and a message (MediaCardPresentation::feedback). A command still in progress after 0.45 s
// shows "Updating playback…" until it leaves progress. Takes no pointer input; read out as its message.
class MediaFeedbackLineView : public QWidget {
    Q_OBJECT
public:
    MediaFeedbackLineView(const AppearanceModel& appearance, QWidget* parent = nullptr);

    void setPhase(const MediaHub::ActionPhase& phase);
    const MediaFeedbackLine& line() const { return line_; }
    bool slowActionVisible() const { return slowActionVisible_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void show(const MediaFeedbackLine& line);

    const AppearanceModel& appearance_;
    MediaHub::ActionPhase phase_;
    bool slowActionVisible_ = false;
    MediaFeedbackLine line_;
    QTimer slowDelay_;
};

}  // namespace nimbrel
