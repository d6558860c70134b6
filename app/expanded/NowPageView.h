#pragma once

#include <memory>
#include <vector>

#include "app/expanded/ExpandedHUDEnvironment.h"
#include "app/expanded/NowPagePresentation.h"
#include "app/expanded/PaddedPageView.h"
#include "core/concurrency/Subscription.h"

class QVBoxLayout;

namespace nimbrel {

class LiveActivityStripView;
class PeriodicTickSource;
class TransientStatusRowView;

// The Now page: a stack of the media card (or the Now overview when nothing plays), the live-activity
// strip and the presented event's transient status row, as NowPagePresentation decides from the
// gathered inputs; laid out with the media paddings while it shows media, else as a utility page. The
// stack is built again whenever the presented event, the idle content or the scale changes, and when
// what plays, the countdown, the calendar's next event or its source change what the page shows; a
// change that leaves the page's parts as they are only refreshes the strip's chips.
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
    NowPageInputs gather() const;
    void rebuild();
    void refreshLiveActivities();
    void followMeetingCountdown(const LiveActivityStripInputs& inputs);
    void applyPadding();
    QWidget* makeLead(const NowPageInputs& inputs, QWidget* parent);

    ExpandedHUDEnvironment environment_;
    ObservableReader<HUDFrames> frames_;
    NowPageContent shown_;
    QWidget* lead_ = nullptr;
    LiveActivityStripView* strip_ = nullptr;
    TransientStatusRowView* statusRow_ = nullptr;
    std::vector<Subscription> observations_;
    std::shared_ptr<PeriodicTickSource> meetingTicks_;
};

}  // namespace nimbrel
