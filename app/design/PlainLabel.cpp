/*
 * Builds a label owned by `parent`, fixing the text format before any text arrives and colouring
 * it through a copy of its palette.
 */
#include "app/design/PlainLabel.h"

#include <QLabel>

#include "app/design/QtColor.h"

namespace nimbrel {

QLabel* plainLabel(const QFont& font, const RGBAColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label->setPalette(palette);
    return label;
}

}  // namespace nimbrel
