#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include <QAccessible>
#include <QString>

class QAccessibleInterface;
class QWidget;

namespace nimbrel {

// A named action that assistive technologies offer on a widget.
struct AccessibleAction {
    QString name;
    std::function<void()> perform;
};

// Painted parts of a widget that assistive technologies read as elements of their own, after the
// widget's children: part `index` (below `count`) is left out while `isShown(index)` is false, and its
// element is made by `make(index)` the first time it is asked for, then kept (registered with the
// accessibility cache) until the widget's element goes.
struct AccessiblePaintedParts {
    std::size_t count = 0;
    std::function<bool(std::size_t index)> isShown;
    std::function<QAccessibleInterface*(std::size_t index)> make;
};

// How assistive technologies read a widget. Each answer is asked anew at every question, so it never
// goes stale; an absent one leaves the widget's usual answer.
struct AccessibleDescription {
    std::function<QAccessible::Role()> role{};
    // The name, where it is not the widget's accessible name.
    std::function<QString()> name{};
    // What the element reads as its value (a state such as "Selected").
    std::function<QString()> value{};
    // Offered ahead of the widget's usual actions; a button is also pressed as buttons are.
    std::function<std::vector<AccessibleAction>()> actions{};
    // False while the widget reads as one element whose child widgets are not read on their own.
    std::function<bool()> readsChildren{};
    // Adds to the widget's usual state (a checked button).
    std::function<void(QAccessible::State&)> state{};
    AccessiblePaintedParts parts{};
};

// The one accessible element of the program's own widgets, installed once. Main thread only.
namespace AccessibleActions {

// The widget is read as `description` says. The first call comes before the widget is first asked
// about (before its accessible name is set): its element is made once; a later call replaces what the
// element answers.
void describe(QWidget& widget, AccessibleDescription description);

// The widget is read with `role`, offers `actions`, in order, ahead of its usual ones, and reads
// `value`, when given, as its value.
void set(QWidget& widget, QAccessible::Role role, std::vector<AccessibleAction> actions,
         std::function<QString()> value = {});

}  // namespace AccessibleActions
}  // namespace nimbrel
