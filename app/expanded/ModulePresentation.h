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
// A calendar event's start time is written in `locale`'s short time format, in the local time zone.
QString shortLabel(const HUDEvent& event, const QLocale& locale = QLocale());
// What a power event says of the power: the change it announces, else the charging state.
QString powerStatus(const PowerContent& power);
// The short label and the details of the content, empty parts left out, joined with ", ".
QString accessibilityLabel(const HUDEvent& event, const QLocale& locale = QLocale());

}  // namespace ModulePresentation
}  // namespace nimbrel
