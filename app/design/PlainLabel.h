#pragma once

#include <QFont>

#include "core/appearance/RGBAColor.h"

class QLabel;
class QWidget;

namespace nimbrel {

// A label for text of the island in `font` and `color`; what it is given is shown as plain text, never
// read as markup.
QLabel* plainLabel(const QFont& font, const RGBAColor& color, QWidget* parent);

}  // namespace nimbrel
