#pragma once

#include <QColor>
#include <QString>

#include "app/settings/SettingsText.h"

class QLabel;
class QPalette;

namespace nimbrel {

// The text as shown: a key or format localized, an outside text unchanged.
QString shownText(const SettingsText& text);
// The colour of a tone: green and orange from the design tokens, secondary from the palette.
QColor toneColor(SettingsStatusTone tone, const QPalette& palette);
// Shows the text in the label as plain text, in the tone's colour.
void showStatus(QLabel& label, const SettingsText& text, SettingsStatusTone tone);

}  // namespace nimbrel
