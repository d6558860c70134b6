#pragma once

#include <QFont>
#include <QLabel>
#include <QPixmap>

#include "core/appearance/RGBAColor.h"

namespace nimbrel {

class AppearanceModel;

// The plain-text labels and symbol pictures the System page's rows are made of.
namespace SystemPageLabels {

// A label of plain text (outside text is shown as it is) in the scaled font and colour.
QLabel* text(const AppearanceModel& appearance, double pointSize, QFont::Weight weight, RGBAColor color,
             QWidget* parent);
void setColor(QLabel& label, RGBAColor color);
// The symbol beside text of `pointSize` scaled points, sharp on `screenOf`'s pixel ratio.
QPixmap symbol(const AppearanceModel& appearance, const QString& name, double pointSize, RGBAColor color,
               const QWidget& screenOf);

}  // namespace SystemPageLabels
}  // namespace nimbrel
