#include "app/design/ScaledFont.h"

#include <QFontDatabase>
#include <QStringList>

#include "app/design/AppearanceModel.h"

namespace nimbrel {

QFont systemFont(double points, QFont::Weight weight, FontDesign design) {
    QFont font = design == FontDesign::monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                                  : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (design == FontDesign::serif) {
        font.setFamilies(QStringList{QStringLiteral("serif")});
        font.setStyleHint(QFont::Serif);
    }
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

QFont scaledFont(const AppearanceModel& appearance, double size, QFont::Weight weight, FontDesign design) {
    return systemFont(appearance.scaledFontSize(size), weight, design);
}

QFont scaledMediaFont(const AppearanceModel& appearance, double size, QFont::Weight weight, FontDesign design) {
    return systemFont(appearance.scaledMediaFontSize(size), weight, design);
}

}  // namespace nimbrel
