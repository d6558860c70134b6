#pragma once

#include <QFont>
#include <QLabel>

#include "core/appearance/RGBAColor.h"

namespace nimbrel {

// A label that shows its text as plain text (never as markup), in a font and colour.
QLabel* plainLabel(const QString& text, const QFont& font, RGBAColor color, QWidget* parent);

}  // namespace nimbrel
