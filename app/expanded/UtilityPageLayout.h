#pragma once

#include "core/display/Rect.h"

namespace nimbrel {

// Where the content of a utility page (Today, System, File Shelf, and Now while it shows no media) sits
// across the page: inset from both sides by a quarter of the width, at most 40 × c.
namespace UtilityPageLayout {

// The content's rectangle across a page `surfaceWidth` wide (x and width only; y and height are 0). A
// width that is not finite or not positive counts as 0; a scale that is not finite caps the inset at 40.
Rect contentRect(double surfaceWidth, double sizeScale);

}  // namespace UtilityPageLayout
}  // namespace nimbrel
