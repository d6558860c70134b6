#pragma once

#include <QString>

namespace nimbrel {

class HUDActionKind;

// The action vocabulary: what every button offered with an event is called and which symbol it shows.
namespace ActionPresentation {

// Localized. The timer's start and extend buttons name their whole minutes (the fraction dropped).
QString title(const HUDActionKind& kind);
// A symbol name of the catalogue; never empty.
QString symbol(const HUDActionKind& kind);

}  // namespace ActionPresentation
}  // namespace nimbrel
