#pragma once

#include <functional>
#include <vector>

#include <QAccessible>
#include <QString>

class QWidget;

namespace nimbrel {

// A named action that assistive technologies offer on a widget.
struct AccessibleAction {
    QString name;
    std::function<void()> perform;
};

// Gives widgets named actions of their own, which screen readers list and run, the role they are read
// with and, where they have one, their value. Main thread only.
namespace AccessibleActions {

// The widget's actions become these, in order, ahead of its usual ones. The first call comes before
// the widget is first asked about (before its accessible name is set): the element is made once.
// `value`, when given, is what the element reads as its value (a state such as "Selected").
void set(QWidget& widget, QAccessible::Role role, std::vector<AccessibleAction> actions,
         std::function<QString()> value = {});

}  // namespace AccessibleActions
}  // namespace nimbrel
