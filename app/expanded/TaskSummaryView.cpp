/*
 * Turns the to-do content into one or two lines of text and leaves all drawing to ModuleTextView.
 */
#include "app/expanded/TaskSummaryView.h"

#include "app/design/DesignTokens.h"
#include "app/design/LocalizedFormat.h"

namespace nimbrel {

// textOf() runs before the base is constructed, so it must stay static and use nothing but its
// arguments.
TaskSummaryView::TaskSummaryView(const AppearanceModel& appearance, const TaskContent& content, ModuleVariant variant,
                                 QWidget* parent)
    : ModuleTextView(appearance, textOf(content, variant), parent) {}

ModuleText TaskSummaryView::textOf(const TaskContent& content, ModuleVariant variant) {
    const bool row = variant == ModuleVariant::row;
    const QString title = content.highlight ? QString::fromStdString(content.highlight->title)
                                            : localizedFormat("%d tasks today", content.todayCount);
    std::vector<ModuleTextLine> lines{
        {title, row ? 12.0 : 14.0, QFont::DemiBold, DesignTokens::textPrimary, row ? 1 : 2}};
    // Overdue to-dos take the second line from the list name: with 2 overdue and a highlight in a
    // list, only the count shows. With neither, the title stands alone.
    if (content.overdueCount >= 1) {
        lines.push_back(
            {localizedFormat("%d overdue", content.overdueCount), 11, QFont::Medium, DesignTokens::tintError, 0});
    } else if (content.highlight && content.highlight->listName) {
        lines.push_back(
            {QString::fromStdString(*content.highlight->listName), 11, QFont::Normal, DesignTokens::textSecondary, 1});
    }
    return ModuleText::combining(std::move(lines));
}

}  // namespace nimbrel
