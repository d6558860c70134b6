#pragma once

#include <QWidget>

#include "app/expanded/ModuleViewEnvironment.h"
#include "core/concurrency/Subscription.h"

class QHBoxLayout;

namespace nimbrel {

class ActionDispatcher;
class AppearanceModel;
class FrameClock;
class HUDActionBar;
class HUDEvent;
class ModuleRowView;

// The Now page's row for the event being presented: its module row and, at the trailing end, its
// buttons (TransientStatusRowLayout::showsActionBar), on a faint rounded card across the full width.
// A button may end the event: whoever replaces this row for the next event deletes it later
// (deleteLater), never inside the press.
class TransientStatusRowView : public QWidget {
    Q_OBJECT
public:
    // The clock and the dispatcher outlive the row; the buttons act through `dispatcher`, the module
    // view through the environment's.
    TransientStatusRowView(const ModuleViewEnvironment& environment, FrameClock& clock, ActionDispatcher& dispatcher,
                           const HUDEvent& event, QWidget* parent = nullptr);

    ModuleRowView* moduleRow() const { return moduleRow_; }
    // Absent when the row shows no buttons.
    HUDActionBar* actionBar() const { return actionBar_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyScale(double sizeScale);

    const AppearanceModel& appearance_;
    QHBoxLayout* layout_;
    ModuleRowView* moduleRow_;
    HUDActionBar* actionBar_ = nullptr;
    Subscription scaleObservation_;
};

}  // namespace nimbrel
