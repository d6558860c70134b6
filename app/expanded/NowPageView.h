#pragma once

#include "app/expanded/ExpandedHUDEnvironment.h"
#include "app/expanded/NowPagePresentation.h"
#include "app/expanded/PaddedPageView.h"
#include "core/concurrency/Subscription.h"

class QVBoxLayout;

namespace nimbrel {

class LiveActivityStripView;
class TransientStatusRowView;

// The Now page: a stack of the media card (or the Now overview when nothing plays), the live-activity
// strip and the presented event's transient status row, as NowPagePresentation decides from the
// gathered inputs; laid out with the media paddings while it shows media, else as a utility page. The
// stack is built again whenever the presented event, the idle content or the scale changes, and when
// the calendar's source turns usable or unusable while that changes what the page shows.
class NowPageView : public PaddedPageView {
    Q_OBJECT
public:
    NowPageView(const ExpandedHUDEnvironment& environment, ObservableReader<HUDFrames> frames,
                QWidget* parent = nullptr);

    const NowPageContent& shown() const { return shown_; }
    // The parts of the stack; null while not shown.
    QWidget* lead() const { return lead_; }
    LiveActivityStripView* strip() const { return strip_; }
    TransientStatusRowView* statusRow() const { return statusRow_; }

private:
    void rebuild();
    void applyPadding();
    QWidget* makeLead(const NowPageInputs& inputs, QWidget* parent);

    ExpandedHUDEnvironment environment_;
    ObservableReader<HUDFrames> frames_;
    NowPageContent shown_;
    QWidget* lead_ = nullptr;
    LiveActivityStripView* strip_ = nullptr;
    TransientStatusRowView* statusRow_ = nullptr;
    Subscription eventObservation_;
    Subscription idleObservation_;
    Subscription scaleObservation_;
    Subscription calendarObservation_;
    Subscription framesObservation_;
};

}  // namespace nimbrel
