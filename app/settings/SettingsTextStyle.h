#pragma once

#include <QFont>
#include <QString>

#include <QLabel>

namespace nimbrel {

// The text styles of the settings pages, derived from the platform's font: captions are smaller than
// the body text, callouts a little smaller.
namespace SettingsTextStyle {

QFont caption(const QFont& body);
QFont callout(const QFont& body);
QFont monospacedBody(const QFont& body);

// An explanatory note under a control: plain text in the caption style and the secondary colour,
// wrapped over as many lines as it needs.
QLabel* makeCaption(const QString& text, QWidget* parent);
// Sets a label's text colour to the secondary colour of its palette, or back to the normal one.
void setSecondary(QLabel& label, bool secondary);

}  // namespace SettingsTextStyle
}  // namespace nimbrel
