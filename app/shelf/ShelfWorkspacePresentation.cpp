/*
 * Decides what the Shelf page's header and notice show, given the shown section and a few counts.
 * The functions keep no state and do not call each other; the caller passes current numbers and
 * asks again when they change. The results are plain looks, lists and texts for the views to draw.
 */
#include "app/shelf/ShelfWorkspacePresentation.h"

#include <algorithm>

#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"

namespace nimbrel::ShelfWorkspacePresentation {

using NimbrelLocalization::text;

ShelfTabLook tab(ShelfSection section, ShelfSection shown, int count, RGBAColor accent) {
    const bool selected = section == shown;
    const bool files = section == ShelfSection::files;
    return {.title = text(files ? "Files" : "Clipboard"),
            .symbol = files ? QStringLiteral("folder") : QStringLiteral("doc.on.clipboard"),
            .count = count >= 1 ? std::optional(QString::number(count)) : std::nullopt,
            .selected = selected,
            .labelColor = selected ? DesignTokens::textPrimary : DesignTokens::textSecondary,
            .countColor = selected ? DesignTokens::textPrimary : DesignTokens::textTertiary,
            .tint = selected ? std::optional(accent.withOpacity(0.18)) : std::nullopt,
            .accessibleValue = text(selected ? "Selected" : "Not selected")};
}

double tabMinimumHeight(double sizeScale) {
    // A content factor of 1 gives 28, since 25 is below the floor; a factor of 1.2 gives 30.
    return std::max(28.0, 25 * contentScale(sizeScale));
}

std::optional<QString> selectionCount(ShelfSection shown, bool fullHeader, int selectedCount) {
    if (shown != ShelfSection::files || !fullHeader || selectedCount < 2) return std::nullopt;
    return localizedFormat("%d selected", selectedCount);
}

// The order is the order of the result. No files give addFiles alone, one file adds clearFiles
// after it, and two or more also put dragAll in front.
std::vector<ShelfHeaderControl> controls(ShelfSection shown, int fileCount, int clipboardCount) {
    if (shown == ShelfSection::clipboard) {
        if (clipboardCount >= 1) return {ShelfHeaderControl::clearClipboard};
        return {};
    }
    std::vector<ShelfHeaderControl> result;
    if (fileCount >= 2) result.push_back(ShelfHeaderControl::dragAll);
    result.push_back(ShelfHeaderControl::addFiles);
    if (fileCount >= 1) result.push_back(ShelfHeaderControl::clearFiles);
    return result;
}

std::optional<QString> capacityNotice(int overflowCount, int displacedCount) {
    // Items left out take precedence: with 3 left out and 2 displaced, the notice speaks of the 3.
    if (overflowCount >= 1) return localizedFormat("%d items did not fit", overflowCount);
    if (displacedCount >= 1) return localizedFormat("Removed %d oldest to make room", displacedCount);
    return std::nullopt;
}

bool showsFilesAfterGrowth(ShelfSection shown, int previousFileCount, int fileCount) {
    // Going from 2 files to 3 while the clipboard is shown gives true; an equal or smaller count
    // gives false.
    return shown == ShelfSection::clipboard && fileCount > previousFileCount;
}

}  // namespace nimbrel::ShelfWorkspacePresentation
