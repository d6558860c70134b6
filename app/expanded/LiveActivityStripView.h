#pragma once

#include <vector>

#include <QWidget>

#include "app/expanded/LiveActivityStripInputs.h"
#include "core/concurrency/Subscription.h"

class QHBoxLayout;
class QScrollArea;

namespace nimbrel {

class AppearanceModel;
class FrameClock;
class HUDNavigationModel;
class LiveActivityChip;

// The Now page's row of live-activity chips: one per thing live now (an imminent meeting, a running
// timer, the playing media, items on the shelf), in that order, in a row that scrolls sideways without
// scroll bars. Pressing a chip takes the island to the page where that activity lives. The owner
// gathers the inputs (LiveActivityGathering) and shows the strip while
// LiveActivityPresentation::stripIsShown holds. Read out as the group "Live activities".
class LiveActivityStripView : public QWidget {
    Q_OBJECT
public:
    // The clock and the navigation model outlive the strip.
    LiveActivityStripView(const AppearanceModel& appearance, FrameClock& clock, HUDNavigationModel& navigation,
                          QWidget* parent = nullptr);

    // Shows the chips of these inputs; a chip whose kind stays keeps its widget, so a change of text or
    // highlight never restarts its motion.
    void setInputs(const LiveActivityStripInputs& inputs);
    // The chips in strip order.
    const std::vector<LiveActivityChip*>& chips() const { return chips_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void refreshChips();
    void applyScale(double sizeScale);

    const AppearanceModel& appearance_;
    FrameClock& clock_;
    HUDNavigationModel& navigation_;
    LiveActivityStripInputs inputs_;
    QScrollArea* scroller_;
    QWidget* content_;
    QHBoxLayout* row_;
    std::vector<LiveActivityChip*> chips_;
    Subscription selectionObservation_;
    Subscription scaleObservation_;
};

}  // namespace nimbrel
