/*
 * Breaks text into lines with QTextLayout, or only elides it when one line is allowed. With a
 * limit, the text is first cut to a bound taken from font and width, so the layout work stays
 * capped.
 */
#include "app/design/WrappedText.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QTextLayout>

namespace nimbrel::WrappedText {
namespace {

// The most characters the lines could show, with room to spare for the ellipsis: every character at
// least a tenth of the font's height wide.
qsizetype shownCharacterBound(const QFont& font, double width, int maximumLines) {
    const double narrowest = std::max(QFontMetricsF(font).height() / 10, 0.5);
    const double perLine = std::ceil(std::max(width, 1.0) / narrowest) + 2;
    // A font 20 high counts 2 per character, so a width of 100 gives 52 per line and 104 for two
    // lines. The cap keeps the product within what the cast can hold.
    return static_cast<qsizetype>(std::min(perLine * maximumLines, 1e6));
}

}  // namespace

QStringList lines(QString text, const QFont& font, double width, int maximumLines) {
    if (maximumLines > 0) {
        const qsizetype bound = shownCharacterBound(font, width, maximumLines);
        if (text.size() > bound) text.truncate(bound);
    }
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    const QFontMetricsF metrics(font);
    if (maximumLines == 1) return {metrics.elidedText(text, Qt::ElideRight, width)};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1.0));
        // With a limit of 3 and two lines in hand, the third takes all the text left, and
        // elidedText cuts it only if it is too wide.
        if (maximumLines > 0 && lines.size() == maximumLines - 1) {
            lines << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (lines.isEmpty()) lines << QString();
    return lines;
}

}  // namespace nimbrel::WrappedText
