/*
 * Checks the rules that decide what the shelf page's header shows, as plain functions without
 * widgets. Section, counts and selection go in, and controls, texts, colours and heights come out.
 * An empty optional means that the element is not shown.
 */
#include <gtest/gtest.h>

#include "app/design/DesignTokens.h"
#include "app/shelf/ShelfWorkspacePresentation.h"

namespace nimbrel {
namespace {

using Control = ShelfHeaderControl;
namespace Presentation = ShelfWorkspacePresentation;

TEST(ShelfWorkspacePresentation, OffersTheShownSectionsControls) {
    using Controls = std::vector<Control>;
    // The second argument counts files and the third clipboard entries. The five entries add
    // nothing here, because only the shown section's count matters.
    EXPECT_EQ(Presentation::controls(ShelfSection::files, 0, 5), Controls{Control::addFiles});
    EXPECT_EQ(Presentation::controls(ShelfSection::files, 1, 0), (Controls{Control::addFiles, Control::clearFiles}));
    // Dragging all is offered from two files on, while clearing needs only one.
    EXPECT_EQ(Presentation::controls(ShelfSection::files, 2, 0),
              (Controls{Control::dragAll, Control::addFiles, Control::clearFiles}));
    EXPECT_EQ(Presentation::controls(ShelfSection::clipboard, 3, 0), Controls{});
    EXPECT_EQ(Presentation::controls(ShelfSection::clipboard, 3, 1), Controls{Control::clearClipboard});
}

TEST(ShelfWorkspacePresentation, NoticesAnAddThatDidNotFit) {
    // When items were both turned away and removed, the notice tells of those that did not fit.
    EXPECT_EQ(Presentation::capacityNotice(3, 2), QStringLiteral("3 items did not fit"));
    EXPECT_EQ(Presentation::capacityNotice(0, 2), QStringLiteral("Removed 2 oldest to make room"));
    EXPECT_EQ(Presentation::capacityNotice(0, 0), std::nullopt);
}

TEST(ShelfWorkspacePresentation, CountsASelectionOfTwoOrMoreInTheFullFilesHeader) {
    EXPECT_EQ(Presentation::selectionCount(ShelfSection::files, true, 2), QStringLiteral("2 selected"));
    // A single selected file is not counted, nor is any selection in a header that is not full or
    // in the clipboard section.
    EXPECT_EQ(Presentation::selectionCount(ShelfSection::files, true, 1), std::nullopt);
    EXPECT_EQ(Presentation::selectionCount(ShelfSection::files, false, 4), std::nullopt);
    EXPECT_EQ(Presentation::selectionCount(ShelfSection::clipboard, true, 4), std::nullopt);
}

TEST(ShelfWorkspacePresentation, TabsShowTheirCountAndSelection) {
    const RGBAColor accent = DesignTokens::systemOrange;
    // The first section is the tab's own and the second the one shown, so equal values make the
    // selected look.
    const ShelfTabLook files = Presentation::tab(ShelfSection::files, ShelfSection::files, 3, accent);
    EXPECT_EQ(files.title, QStringLiteral("Files"));
    EXPECT_EQ(files.count, QStringLiteral("3"));
    EXPECT_EQ(files.countColor, DesignTokens::textPrimary);
    EXPECT_EQ(files.tint, accent.withOpacity(0.18));
    EXPECT_EQ(files.accessibleValue, QStringLiteral("Selected"));
    const ShelfTabLook clipboard = Presentation::tab(ShelfSection::clipboard, ShelfSection::files, 0, accent);
    EXPECT_EQ(clipboard.title, QStringLiteral("Clipboard"));
    // A count of zero leaves the number out instead of showing "0".
    EXPECT_EQ(clipboard.count, std::nullopt);
    EXPECT_EQ(clipboard.labelColor, DesignTokens::textSecondary);
    EXPECT_EQ(clipboard.tint, std::nullopt);
    EXPECT_EQ(clipboard.accessibleValue, QStringLiteral("Not selected"));
    EXPECT_EQ(Presentation::tab(ShelfSection::clipboard, ShelfSection::files, 12, accent).countColor,
              DesignTokens::textTertiary);
    // The height is 28 at a factor of 0.8 and 40 at twice that, so it grows with the factor but
    // not in proportion.
    EXPECT_DOUBLE_EQ(Presentation::tabMinimumHeight(0.8), 28);
    EXPECT_DOUBLE_EQ(Presentation::tabMinimumHeight(1.6), 40);
}

TEST(ShelfWorkspacePresentation, AGrowingShelfBringsTheFilesSectionBack) {
    // The numbers are the file count before and after. Only growth, as from 1 to 2, brings the
    // files back, and only when the clipboard is shown.
    EXPECT_TRUE(Presentation::showsFilesAfterGrowth(ShelfSection::clipboard, 1, 2));
    EXPECT_FALSE(Presentation::showsFilesAfterGrowth(ShelfSection::clipboard, 2, 1));
    EXPECT_FALSE(Presentation::showsFilesAfterGrowth(ShelfSection::files, 1, 2));
}

}  // namespace
}  // namespace nimbrel
