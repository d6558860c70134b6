/*
 * Builds QLabels whose text is never read as markup, coloured through the palette.
 */
#include "app/today/PlainLabel.h"

#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"

namespace nimbrel {

QLabel* plainLabel(const QString& text, const QFont& font, RGBAColor color, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Left at its default, QLabel guesses the format and could render outside text as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    // Changing a copy of the label's palette keeps its other colour roles as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    palette.setColor(QPalette::Text, toQColor(color));
    palette.setColor(QPalette::PlaceholderText, toQColor(DesignTokens::textTertiary));
    label->setPalette(palette);
    return label;
}

QLabel* noApplicationLabel(const AppearanceModel& appearance, const QString& text, QWidget* parent) {
    return plainLabel(text, scaledFont(appearance, 11, QFont::Normal), DesignTokens::textTertiary, parent);
}

}  // namespace nimbrel
