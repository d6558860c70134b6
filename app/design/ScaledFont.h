#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace nimbrel {

class AppearanceModel;

// The font designs views ask for.
enum class FontDesign { standard, rounded, monospaced, serif };

// The face of the island's text, from the Debian package "fonts-roboto-unhinted", found through
// fontconfig by this family name. Its ten digits share one advance in every weight, so clocks and
// percentages never jump as they count.
inline const QString islandFontFamily = QStringLiteral("Roboto");

// The family text is set in, given the installed families: the island's face, or `fallback` (the
// system's general font) with a log line when the face is missing.
QString chooseTextFontFamily(const QStringList& installed, const QString& fallback);
// chooseTextFontFamily over the font database, decided once per run.
const QString& textFontFamily();

// The island's font at `size` points, with the weight and design. A point is one logical pixel, as for
// every length of the island; fractional sizes stay fractional. The standard and rounded designs use
// the island's face, monospaced the system's fixed-pitch font and serif the system's serif face.
QFont systemFont(double size, QFont::Weight weight, FontDesign design = FontDesign::standard);
// The same at AppearanceModel::scaledFontSize(size).
QFont scaledFont(const AppearanceModel& appearance, double size, QFont::Weight weight,
                 FontDesign design = FontDesign::standard);
// The same at AppearanceModel::scaledMediaFontSize(size), for track titles and artist lines.
QFont scaledMediaFont(const AppearanceModel& appearance, double size, QFont::Weight weight,
                      FontDesign design = FontDesign::standard);

}  // namespace nimbrel
