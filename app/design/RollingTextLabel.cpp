/*
 * Paints a changing text as up to two overlaid lines. setText hands the new text to `text_`, whose
 * change handler asks for repaints; each paint then turns the current progress into offsets and
 * opacities through RollingTextLayers.
 */
#include "app/design/RollingTextLabel.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/QtColor.h"
#include "app/design/RollingTextLayers.h"

namespace nimbrel {

RollingTextLabel::RollingTextLabel(FrameClock& frames, QFont font, RGBAColor color, QWidget* parent)
    : QWidget(parent), font_(std::move(font)), color_(color), text_(frames, QString()) {
    text_.setChangeHandler([this] { update(); });
}

void RollingTextLabel::setText(const QString& text, const MotionAnimation& animation, bool rolls) {
    // Repeating the current text leaves a running change alone, including its `rolls` choice.
    if (text == text_.current()) return;
    rolls_ = rolls;
    // Only a text wider than the widget asks for a new layout; a narrower one is drawn
    // left-aligned in the width already there.
    const bool widens = QFontMetricsF(font_).horizontalAdvance(text) > width();
    text_.change(text, animation);
    if (widens) updateGeometry();
    update();
}

QSize RollingTextLabel::sizeHint() const {
    // Rounded up, so that a fraction of a pixel does not cut the last glyph.
    const QFontMetricsF metrics(font_);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_.current()))),
            static_cast<int>(std::ceil(metrics.height()))};
}

void RollingTextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setClipRect(rect());
    painter.setFont(font_);
    painter.setPen(toQColor(color_));
    // Half-way through a roll the old text stands 0.3 of a line up and the new one 0.3 down, each
    // at half opacity.
    const RollingTextLayers layers = RollingTextLayers::at(text_.progress(), rolls_);
    const double line = QFontMetricsF(font_).height();
    const auto draw = [&](const QString& text, double offset, double opacity) {
        painter.setOpacity(opacity);
        painter.drawText(QRectF(rect()).translated(0, offset * line),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    };
    if (const std::optional<QString>& leaving = text_.previous())
        draw(*leaving, layers.leavingOffset, layers.leavingOpacity);
    draw(text_.current(), layers.arrivingOffset, layers.arrivingOpacity);
}

}  // namespace nimbrel
