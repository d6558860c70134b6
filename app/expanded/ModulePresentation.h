#pragma once

#include <QLocale>
#include <QString>

namespace nimbrel {

class HUDEvent;
struct PowerContent;

// What an event's content is called: the symbol of its icon, a short label and the label read out to
// assistive technologies. The module rows, the peek card and the announcements use them. Pure apart
// from the string tables and the locale; any view may call them at any time.
namespace ModulePresentation {

// A symbol name of the catalogue; Bluetooth, Focus and message contents bring their own (even empty).
QString symbol(const HUDEvent& event);
// A calendar event's start time is written in hours and minutes in `locale`'s clock, in the local time
// zone, as the calendar's labels write it.
QString shortLabel(const HUDEvent& event, const QLocale& locale = QLocale());
// What a power event says of the power: the change it announces, else the charging state.
QString powerStatus(const PowerContent& power);
// The short label and the details of the content, empty parts left out, joined with ", "; a detail the
// label already says is left out too.
QString accessibilityLabel(const HUDEvent& event, const QLocale& locale = QLocale());
// Whether `label` already ends with `detail` as a word of its own, whatever the case ("Focus Off" says
// "Off"), so that the detail need not be said again.
bool saysAtItsEnd(const QString& label, const QString& detail);

}  // namespace ModulePresentation
}  // namespace nimbrel
