#pragma once

#include <QString>
#include <QStringList>

class QSvgRenderer;

// The symbols the island draws: one SVG per symbol name, compiled into the program as the resources
// ":/symbols/<name>.svg" (resources/symbols/ in the source tree). A drawing is 24 × 24 units of black
// ink on nothing; white paint erases the ink beneath it, which is how cut-outs are drawn.
namespace nimbrel::SymbolCatalogue {

// Every name in the catalogue, sorted.
QStringList names();

// The drawing of `name`, parsed on its first use and kept for the program's life. Null for an empty
// name and for a name the catalogue lacks; each such name is logged once, at debug level. Main thread
// only.
QSvgRenderer* drawing(const QString& name);

}  // namespace nimbrel::SymbolCatalogue
