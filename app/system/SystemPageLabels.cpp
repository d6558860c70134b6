/*
 * Builds the labels and symbol pictures for rows of the page, with sizes taken from the appearance
 * at the time of the call. Nothing is remembered, so a later change of appearance needs a new
 * call.
 */
#include "app/system/SystemPageLabels.h"

#include <QPalette>

#include "app/design/AppearanceModel.h"
#include "app/design/PlainLabel.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"

namespace nimbrel::SystemPageLabels {

QLabel* text(const AppearanceModel& appearance, double pointSize, QFont::Weight weight, RGBAColor color,
             QWidget* parent) {
    return plainLabel(scaledFont(appearance, pointSize, weight), color, parent);
}

void setColor(QLabel& label, RGBAColor color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label.setPalette(palette);
}

QPixmap symbol(const AppearanceModel& appearance, const QString& name, double pointSize, RGBAColor color,
               const QWidget& screenOf) {
    const double ratio = screenOf.devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(
        SymbolImage::image(name, SymbolImage::side(appearance.scaledFontSize(pointSize)), ratio, toQColor(color)));
    // Makes the pixmap's layout size independent of the screen: at a ratio of 2, 32 pixels take up
    // 16 units.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace nimbrel::SystemPageLabels
