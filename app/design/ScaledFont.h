#pragma once

#include <QFont>

namespace nimbrel {

class AppearanceModel;

// The font designs views ask for.
enum class FontDesign { standard, rounded, monospaced, serif };

// The system font at AppearanceModel::scaledFontSize(size), with the weight and design.
QFont scaledFont(const AppearanceModel& appearance, double size, QFont::Weight weight,
                 FontDesign design = FontDesign::standard);
// The same at AppearanceModel::scaledMediaFontSize(size), for track titles and artist lines.
QFont scaledMediaFont(const AppearanceModel& appearance, double size, QFont::Weight weight,
                      FontDesign design = FontDesign::standard);
// The system font at exactly `points`.
QFont systemFont(double points, QFont::Weight weight, FontDesign design = FontDesign::standard);

}  // namespace nimbrel
