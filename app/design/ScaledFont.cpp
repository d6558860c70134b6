/*
 * Builds the fonts views draw with. Sizes come in as logical pixels, pass through the appearance's
 * scaling where asked, and end in systemFont, which picks the family by design and converts the
 * size to Qt's points. The two chosen families are kept in function statics, so the installed
 * fonts are consulted once for each.
 */
#include "app/design/ScaledFont.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include "app/design/AppearanceModel.h"
#include "platform/AppLogger.h"

namespace nimbrel {
namespace {

// Qt turns a font's point size into pixels at the logical resolution it paints at (the primary
// screen's, rounded, as Qt itself takes it), while the island's sizes are logical pixels already.
double qtPointSize(double logicalPixels) {
    // Stands when Qt is told to use 96 dpi or when there is no primary screen.
    int dotsPerInch = 96;
    if (!QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            dotsPerInch = qRound(screen->logicalDotsPerInchY());
        }
    }
    // A point is 1/72 inch: at 96 dpi, 16 logical pixels become 12 points, which Qt turns back
    // into 16 pixels.
    return logicalPixels * 72.0 / dotsPerInch;
}

}  // namespace

QString chooseFontFamily(const FontFace& face, const QStringList& installed, const QString& fallback) {
    if (installed.contains(face.family)) return face.family;
    AppLogger::windowing().error(QStringLiteral("font family %1 is not installed (package %2); text uses %3")
                                     .arg(face.family, QLatin1String(face.package), fallback));
    return fallback;
}

const QString& textFontFamily() {
    // The font database needs a QGuiApplication, so the first call must come after it is
    // constructed. Fonts installed later are not noticed.
    static const QString family = chooseFontFamily(islandFontFace, QFontDatabase::families(),
                                                   QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    return family;
}

const QString& monospacedFontFamily() {
    static const QString family = chooseFontFamily(monospacedFontFace, QFontDatabase::families(),
                                                   QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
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
        font = QFont(monospacedFontFamily());
        // The hint steers Qt's substitution towards a fixed-pitch face if the family cannot be
        // matched.
        font.setStyleHint(QFont::TypeWriter);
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

QFont shrunkToFit(QFont font, const QString& text, double width, double minimumScale) {
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    // A text 200 wide in a width of 150 is scaled by 0.75; in a width of 50 the ratio 0.25 is
    // raised to a `minimumScale` of 0.5. Testing `minimumScale` < 1 also keeps the clamp's bounds
    // in order.
    if (natural > width && natural > 0 && minimumScale < 1) {
        font.setPointSizeF(font.pointSizeF() * std::clamp(width / natural, minimumScale, 1.0));
    }
    return font;
}

}  // namespace nimbrel
