#pragma once

#include <QBoxLayout>

#include "app/design/WholePoints.h"

namespace nimbrel {

// The layout with no margins and `spacing` points between its items, for building a view's rows.
inline QBoxLayout* bareLayout(QBoxLayout* layout, double spacing) {
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(wholePoints(spacing));
    return layout;
}

}  // namespace nimbrel
