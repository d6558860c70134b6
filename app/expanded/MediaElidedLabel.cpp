/*
 * Keeps the full text apart from the text QLabel shows. Size hints are measured from the full text
 * and each resize cuts it again, so a label that was cut can grow back.
 */
#include "app/expanded/MediaElidedLabel.h"

#include <cmath>

#include <QFontMetricsF>

namespace nimbrel {

MediaElidedLabel::MediaElidedLabel(const QString& text, const QFont& font, QWidget* parent)
    : QLabel(parent), fullText_(text) {
    setTextFormat(Qt::PlainText);
    setFont(font);
    setAccessibleName(fullText_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(fullText_);
}

void MediaElidedLabel::setFullText(const QString& text) {
    if (text == fullText_) return;
    fullText_ = text;
    setAccessibleName(fullText_);
    // The layout is asked for a new width, and the text is cut to the present one meanwhile. If
    // the width changes, resizeEvent() cuts again.
    updateGeometry();
    elide();
}

QSize MediaElidedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    // The text's advance is fractional: its width rounded down would be cut by the last pixel.
    const int textWidth = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(fullText_)));
    return {textWidth + margins.left() + margins.right(), QLabel::sizeHint().height()};
}

QSize MediaElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void MediaElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void MediaElidedLabel::elide() {
    const QString shown = QFontMetricsF(font()).elidedText(fullText_, Qt::ElideRight, contentsRect().width());
    // Setting text can trigger another layout pass, so unchanged text is left alone.
    if (shown != text()) setText(shown);
}

}  // namespace nimbrel
