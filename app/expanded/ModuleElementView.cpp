/*
 * Gives assistive technologies a role, name, value and actions by way of functions that read the
 * view's members and virtual methods. Functions are needed because a virtual call made directly in
 * this constructor would reach the base class versions, not a subclass's.
 */
#include "app/expanded/ModuleElementView.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

#include "app/design/AccessibleActions.h"

namespace nimbrel {

ModuleElementView::ModuleElementView(QWidget* parent) : QWidget(parent) {
    AccessibleActions::describe(
        *this,
        {.role = [this] { return isAdjustable() ? QAccessible::Slider : QAccessible::StaticText; },
         .name = [this] { return label_; },
         .value = [this] { return value_; },
         .actions =
             [this] {
                 // Without this check a static text would offer increase and decrease actions that
                 // do nothing.
                 if (!isAdjustable()) return std::vector<AccessibleAction>{};
                 return std::vector<AccessibleAction>{
                     {QAccessibleActionInterface::increaseAction(), [this] { adjust(AdjustDirection::increment); }},
                     {QAccessibleActionInterface::decreaseAction(), [this] { adjust(AdjustDirection::decrement); }}};
             },
         // The children are drawn parts of the one element.
         .readsChildren = [this] { return exposesChildren(); }});
}

void ModuleElementView::setAccessibleElement(const QString& label, const QString& value) {
    // Compared before value_ is overwritten; a repeated value then sends no event. Both strings
    // are stored before the event goes out, so a listener reading back finds the new ones.
    const bool valueChanged = value != value_;
    label_ = label;
    value_ = value;
    setAccessibleName(label);
    if (valueChanged) {
        QAccessibleValueChangeEvent event(this, value_);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace nimbrel
