#pragma once

class QBoxLayout;
class QWidget;

namespace nimbrel {

// Adds `widget` to `column` centred, as wide as the column up to `maximumWidth` (wrapped text then
// gets the height its width needs).
void addCentredRow(QBoxLayout& column, QWidget* widget, int maximumWidth, int stretch = 0);

}  // namespace nimbrel
