/*
 * Derives the page fonts from a given body font and colours labels through their palettes;
 * makeCaption combines the two for a finished note.
 */
#include "app/settings/SettingsTextStyle.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPalette>
#include <algorithm>

namespace nimbrel::SettingsTextStyle {

namespace {

QFont resized(const QFont& body, double factor) {
    QFont font = body;
    // A font sized in pixels reports a point size of -1 and is treated as 10 points. Results stop
    // at 7: a 12 point body gives a 10.2 point caption, but 8 points would give 6.8 and get 7.
    const double points = body.pointSizeF() > 0 ? body.pointSizeF() : 10.0;
    font.setPointSizeF(std::max(7.0, points * factor));
    return font;
}

}  // namespace

QFont caption(const QFont& body) {
    return resized(body, 0.85);
}

QFont callout(const QFont& body) {
    return resized(body, 0.93);
}

QFont monospacedBody(const QFont& body) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(body.pointSizeF() > 0 ? body.pointSizeF() : 10.0);
    return font;
}

QLabel* makeCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(caption(label->font()));
    setSecondary(*label, true);
    return label;
}

void setSecondary(QLabel& label, bool secondary) {
    QPalette palette = label.palette();
    // Both colours come from the parent, because the label's own WindowText is overwritten below
    // and could not give the normal colour back.
    const QPalette standard = label.parentWidget() ? label.parentWidget()->palette() : QPalette();
    palette.setColor(QPalette::WindowText,
                     secondary ? standard.color(QPalette::PlaceholderText) : standard.color(QPalette::WindowText));
    label.setPalette(palette);
}

}  // namespace nimbrel::SettingsTextStyle
