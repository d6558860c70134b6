#include "app/expanded/MediaFeedbackLineView.h"

#include <cmath>

#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/expanded/ContentScale.h"

namespace nimbrel {
namespace {

constexpr int slowActionMilliseconds = 450;
constexpr double lineHeight = 14;

bool inProgress(const MediaHub::ActionPhase& phase) {
    return phase.phase == MediaHub::ActionPhase::Case::inProgress;
}

}  // namespace

MediaFeedbackLineView::MediaFeedbackLineView(const AppearanceModel& appearance, QWidget* parent)
    : QWidget(parent), appearance_(appearance) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFixedHeight(static_cast<int>(std::ceil(lineHeight * mediaScale(appearance_.sizeScale().value()))));
    slowDelay_.setSingleShot(true);
    slowDelay_.setInterval(slowActionMilliseconds);
    connect(&slowDelay_, &QTimer::timeout, this, [this] {
        slowActionVisible_ = inProgress(phase_);
        show(MediaCardPresentation::feedback(phase_, slowActionVisible_));
    });
}

void MediaFeedbackLineView::setPhase(const MediaHub::ActionPhase& phase) {
    const bool flipped = inProgress(phase) != inProgress(phase_);
    phase_ = phase;
    if (flipped) {
        slowActionVisible_ = false;
        if (inProgress(phase_)) {
            slowDelay_.start();
        } else {
            slowDelay_.stop();
        }
    }
    show(MediaCardPresentation::feedback(phase_, slowActionVisible_));
}

void MediaFeedbackLineView::show(const MediaFeedbackLine& line) {
    if (line == line_) return;
    line_ = line;
    setAccessibleName(line_.message.empty() ? QString() : NimbrelLocalization::text(line_.message));
    update();
}

void MediaFeedbackLineView::paintEvent(QPaintEvent*) {
    if (line_.message.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double m = mediaScale(appearance_.sizeScale().value());
    RGBAColor color = line_.isError ? DesignTokens::tintError : DesignTokens::textSecondary;
    if (line_.isError) color.alpha *= 0.88;
    const QFont font = scaledMediaFont(appearance_, 9.5, QFont::Medium);
    const QString message = NimbrelLocalization::text(line_.message);
    const double glyph = line_.showsProgress || !line_.symbol.empty() ? SymbolImage::side(8.5 * m) : 0;
    const double spacing = glyph > 0 ? 5 * m : 0;
    const double textWidth = QFontMetricsF(font).horizontalAdvance(message);
    double x = (width() - glyph - spacing - textWidth) / 2;
    if (glyph > 0) {
        const QString symbol = line_.showsProgress ? QStringLiteral("arrow.triangle.2.circlepath")
                                                   : QString::fromStdString(line_.symbol);
        SymbolImage::paint(painter, QRectF(x, (height() - glyph) / 2, glyph, glyph), symbol, toQColor(color));
        x += glyph + spacing;
    }
    painter.setFont(font);
    painter.setPen(toQColor(color));
    painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, message);
}

}  // namespace nimbrel
