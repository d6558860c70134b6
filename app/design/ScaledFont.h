#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace nimbrel {

class AppearanceModel;

// The font designs views ask for.
enum class FontDesign { standard, rounded, monospaced, serif };

// A face the program asks fontconfig for by family name, and the Debian package that brings it (which
// scripts/install-deps.sh installs).
struct FontFace {
    QString family;
    const char* package;
};

// The face of the island's text. Its ten digits share one advance in every weight, so clocks and
// percentages never jump as they count.
inline const FontFace islandFontFace{QStringLiteral("Roboto"), "fonts-roboto-unhinted"};
// The face of the monospaced design, whose every glyph has one advance. Named rather than taken from
// fontconfig's "monospace", whose first match depends on the other fonts installed and need not be fixed
// pitch.
inline const FontFace monospacedFontFace{QStringLiteral("DejaVu Sans Mono"), "fonts-dejavu-core"};

// The family of `face` when it is among the installed families, else `fallback` with a log line.
QString chooseFontFamily(const FontFace& face, const QStringList& installed, const QString& fallback);
// The island's face, or the system's general font; decided once per run.
const QString& textFontFamily();
// The monospaced face, or the system's fixed-pitch font; decided once per run.
const QString& monospacedFontFamily();

// The island's font at `size` points, with the weight and design. A point is one logical pixel, as for
// every length of the island; fractional sizes stay fractional. The standard and rounded designs use
// the island's face, monospaced the monospaced face and serif the system's serif face.
QFont systemFont(double size, QFont::Weight weight, FontDesign design = FontDesign::standard);
// The same at AppearanceModel::scaledFontSize(size).
QFont scaledFont(const AppearanceModel& appearance, double size, QFont::Weight weight,
                 FontDesign design = FontDesign::standard);
// The same at AppearanceModel::scaledMediaFontSize(size), for track titles and artist lines.
QFont scaledMediaFont(const AppearanceModel& appearance, double size, QFont::Weight weight,
                      FontDesign design = FontDesign::standard);

// `font`, made smaller while `text` is wider than `width`, down to `minimumScale` of its size; a text that
// is still too wide is cut by whoever draws it.
QFont shrunkToFit(QFont font, const QString& text, double width, double minimumScale);

}  // namespace nimbrel
