#pragma once

#include <QWidget>

namespace nimbrel {

// Whether Tab may rest on the widget now: it takes Tab focus, shows and can be used.
inline bool isTabStop(const QWidget& widget) {
    return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget.isVisible() && widget.isEnabled();
}

// Gives the focus to the first widget of `part`, in the order they were made, that Tab stops at; false
// when there is none.
inline bool focusFirstTabStop(QWidget& part) {
    for (QWidget* const control : part.findChildren<QWidget*>()) {
        if (isTabStop(*control)) {
            control->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

}  // namespace nimbrel
