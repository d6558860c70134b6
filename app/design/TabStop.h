#pragma once

#include <QWidget>

namespace nimbrel {

// Whether Tab may rest on the widget now: it takes Tab focus, shows and can be used.
inline bool isTabStop(const QWidget& widget) {
    return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget.isVisible() && widget.isEnabled();
}

}  // namespace nimbrel
