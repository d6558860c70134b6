#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "app/design/HUDPage.h"
#include "core/appearance/RGBAColor.h"

namespace nimbrel {

// The controls at the trailing end of the Shelf page's header, in their order.
enum class ShelfHeaderControl { dragAll, addFiles, clearFiles, clearClipboard };

// One section tab of the Shelf page's header.
struct ShelfTabLook {
    QString title{};
    QString symbol{};
    // The plain count beside the title; none for an empty section.
    std::optional<QString> count{};
    bool selected = false;
    RGBAColor labelColor{};
    RGBAColor countColor{};
    // The glass's tint: the accent at 0.18 on the selected tab.
    std::optional<RGBAColor> tint{};
    // "Selected" or "Not selected" (localized).
    QString accessibleValue{};

    bool operator==(const ShelfTabLook&) const = default;
};

// What the Shelf page shows, decided apart from its widgets.
namespace ShelfWorkspacePresentation {

ShelfTabLook tab(ShelfSection section, ShelfSection shown, int count, RGBAColor accent);
// The least height of a tab: 25 points scaled, never under 28.
double tabMinimumHeight(double sizeScale);
// "%d selected" in the full header of the Files section with two or more files selected.
std::optional<QString> selectionCount(ShelfSection shown, bool fullHeader, int selectedCount);
std::vector<ShelfHeaderControl> controls(ShelfSection shown, int fileCount, int clipboardCount);
// The notice under the header after an add that did not fit: overflow wins over displacement.
std::optional<QString> capacityNotice(int overflowCount, int displacedCount);
// A shelf that grew while the Clipboard section is shown brings the Files section into view.
bool showsFilesAfterGrowth(ShelfSection shown, int previousFileCount, int fileCount);

}  // namespace ShelfWorkspacePresentation
}  // namespace nimbrel
