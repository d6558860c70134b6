#pragma once

#include <QWidget>

#include "app/expanded/ModuleViewEnvironment.h"
#include "core/concurrency/Subscription.h"

class QHBoxLayout;

namespace nimbrel {

class HUDEvent;
class ModuleBadgeView;

// One event as a single row: the round icon badge (left out for media and Bluetooth, which bring their
// own artwork) and the module view of its content in the row size.
class ModuleRowView : public QWidget {
    Q_OBJECT
public:
    ModuleRowView(const ModuleViewEnvironment& environment, const HUDEvent& event, QWidget* parent = nullptr);

    // Absent for media and Bluetooth events.
    ModuleBadgeView* badge() const { return badge_; }
    QWidget* moduleBody() const { return moduleBody_; }

private:
    void applyScale(double sizeScale);

    QHBoxLayout* layout_;
    ModuleBadgeView* badge_ = nullptr;
    QWidget* moduleBody_;
    Subscription scaleObservation_;
};

}  // namespace nimbrel
