/*
 * Turns a settings text and its tone into what a label shows. showStatus joins the other two
 * functions: shownText settles the wording and toneColor the colour, which goes into the label's
 * own palette.
 */
#include "app/settings/SettingsTextLabel.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "app/design/DesignTokens.h"
#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"

namespace nimbrel {

QString shownText(const SettingsText& text) {
    switch (text.form) {
    case SettingsText::Form::key:
        return NimbrelLocalization::text(text.text);
    case SettingsText::Form::numberFormat:
        return localizedFormat(text.text, text.number);
    case SettingsText::Form::verbatim:
        // A text from outside skips the lookup, so it stays unchanged even if it happens to equal
        // a key.
        break;
    }
    return QString::fromStdString(text.text);
}

QColor toneColor(SettingsStatusTone tone, const QPalette& palette) {
    switch (tone) {
    case SettingsStatusTone::green:
        return toQColor(DesignTokens::systemGreen);
    case SettingsStatusTone::orange:
        return toQColor(DesignTokens::systemOrange);
    case SettingsStatusTone::secondary:
        break;
    }
    return palette.color(QPalette::PlaceholderText);
}

void showStatus(QLabel& label, const SettingsText& text, SettingsStatusTone tone) {
    // Keeps markup in an outside text from being rendered.
    label.setTextFormat(Qt::PlainText);
    label.setText(shownText(text));
    // The secondary tone is read from the parent's palette, not from the label's, which this
    // function changes; a label without a parent uses a default-constructed palette.
    const QPalette standard = label.parentWidget() ? label.parentWidget()->palette() : QPalette();
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, toneColor(tone, standard));
    label.setPalette(palette);
}

}  // namespace nimbrel
