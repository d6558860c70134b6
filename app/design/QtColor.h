/*
 * Converts colours to and from Qt's type, alpha included; the components pass through float, so a
 * round trip need not return identical values.
 */
#pragma once

#include <QColor>

#include "core/appearance/RGBAColor.h"

namespace nimbrel {

inline QColor toQColor(const RGBAColor& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

inline RGBAColor toRGBAColor(const QColor& color) {
    return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

}  // namespace nimbrel
