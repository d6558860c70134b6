#pragma once

#include <QFont>
#include <QLabel>

#include "core/appearance/RGBAColor.h"

namespace nimbrel {

class AppearanceModel;

// A label that shows its text as plain text (never as markup), in a font and colour.
QLabel* plainLabel(const QString& text, const QFont& font, RGBAColor color, QWidget* parent);

// The line a Today list shows above its rows while the last "Open" found no application to open (`text`
// names what it looked for): 11 points, in the tertiary text colour.
QLabel* noApplicationLabel(const AppearanceModel& appearance, const QString& text, QWidget* parent);

}  // namespace nimbrel
