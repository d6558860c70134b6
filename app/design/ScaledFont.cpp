#include "app/design/ScaledFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include "app/design/AppearanceModel.h"
#include "app/design/WindowingLog.h"

namespace nimbrel {
namespace {

// Qt turns a font's point size into pixels at the logical resolution it paints at (the primary
// screen's, rounded, as Qt itself takes it), while the island's sizes are logical pixels already.
double qtPointSize(double logicalPixels) {
    int dotsPerInch = 96;
    if (!QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            dotsPerInch = qRound(screen->logicalDotsPerInchY());
        }
    }
    return logicalPixels * 72.0 / dotsPerInch;
}

}  // namespace

QString chooseTextFontFamily(const QStringList& installed, const QString& fallback) {
    if (installed.contains(islandFontFamily)) return islandFontFamily;
    qCWarning(windowingLog) << "font family" << islandFontFamily
                            << "is not installed (package fonts-roboto-unhinted); text uses" << fallback;
    return fallback;
}

const QString& textFontFamily() {
    static const QString family =
        chooseTextFontFamily(QFontDatabase::families(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    return family;
}

QFont systemFont(double size, QFont::Weight weight, FontDesign design) {
    QFont font;
    switch (design) {
    case FontDesign::standard:
    case FontDesign::rounded:  // no rounded face ships; the island's face stands in
        font = QFont(textFontFamily());
        break;
    case FontDesign::monospaced:
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        break;
    case FontDesign::serif:
        font.setFamilies(QStringList{QStringLiteral("serif")});
        font.setStyleHint(QFont::Serif);
        break;
    }
    font.setPointSizeF(qtPointSize(size));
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
