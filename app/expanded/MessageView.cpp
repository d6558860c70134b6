/*
 * Turns a message's title and, when present, its detail into styled text lines that depend on the
 * variant, and hands them to the base class for display.
 */
#include "app/expanded/MessageView.h"

#include "app/design/DesignTokens.h"

namespace nimbrel {

// textOf() is static, so it can run here before the base class is constructed.
MessageView::MessageView(const AppearanceModel& appearance, const MessageContent& content, ModuleVariant variant,
                         QWidget* parent)
    : ModuleTextView(appearance, textOf(content, variant), parent) {}

ModuleText MessageView::textOf(const MessageContent& content, ModuleVariant variant) {
    const bool row = variant == ModuleVariant::row;
    std::vector<ModuleTextLine> lines{
        {QString::fromStdString(content.title), 12, QFont::DemiBold, DesignTokens::textPrimary, row ? 1 : 2}};
    if (content.detail) {
        lines.push_back(
            {QString::fromStdString(*content.detail), 11, QFont::Normal, DesignTokens::textSecondary, row ? 1 : 3});
    }
    return ModuleText::combining(std::move(lines));
}

}  // namespace nimbrel
