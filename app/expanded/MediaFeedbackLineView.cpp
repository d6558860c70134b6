/*
 * Turns a command's phase into a line of feedback and fades from one line to the next. setPhase()
 * and the slow-action delay both lead to present(), which works out the line from the phase and
 * the delay's flag and hands a changed one to the transition. The transition then asks for
 * repaints, and paintEvent() draws the leaving and arriving lines over each other.
 */
#include "app/expanded/MediaFeedbackLineView.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {
namespace {

constexpr double lineHeight = 14;

bool inProgress(const MediaHub::ActionPhase& phase) {
    return phase.phase == MediaHub::ActionPhase::Case::inProgress;
}

}  // namespace

MediaFeedbackLineView::MediaFeedbackLineView(const AppearanceModel& appearance, FrameClock& frames,
                                             TimeSource& continuousClock, QWidget* parent)
    : QWidget(parent), appearance_(appearance), line_(frames, MediaFeedbackLine{}), slowAction_(continuousClock) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Rounded up so that the scaled line is not cut: at a scale of 1.25, 14 becomes 17.5 and the
    // height 18.
    setFixedHeight(static_cast<int>(std::ceil(lineHeight * mediaScale(appearance_.sizeScale().value()))));
    line_.setChangeHandler([this] { update(); });
    slowActionObservation_ = slowAction_.slowActionVisible().addObserver([this](bool) { present(); });
}

MediaFeedbackLineView::~MediaFeedbackLineView() = default;

bool MediaFeedbackLineView::slowActionVisible() const {
    return slowAction_.slowActionVisible().value();
}

// Restarts the delay only when the command enters or leaves progress, so a repeated in-progress
// report does not put the slow message off. The phase is stored first because the delay's observer
// calls present(), which reads it. While hidden no wait starts; showEvent() does that.
void MediaFeedbackLineView::setPhase(const MediaHub::ActionPhase& phase) {
    const bool flipped = inProgress(phase) != inProgress(phase_);
    phase_ = phase;
    if (flipped && isVisible()) slowAction_.start(inProgress(phase_));
    present();
}

// A command already in progress has its delay counted from this moment, not from when it began.
void MediaFeedbackLineView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    slowAction_.start(inProgress(phase_));
}

void MediaFeedbackLineView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    slowAction_.stop();
}

void MediaFeedbackLineView::present() {
    const MediaFeedbackLine next = MediaCardPresentation::feedback(phase_, slowActionVisible());
    // Handing over an equal line would start a fade between two identical messages.
    if (next == line_.current()) return;
    line_.change(next, MediaCardPresentation::feedbackChange(appearance_.motionBehavior()));
    setAccessibleName(next.message.empty() ? QString() : NimbrelLocalization::text(next.message));
    update();
}

// The two opacities add up to 1: at progress 0.25 the old line is drawn at 0.75 and the new one at
// 0.25. The clamp keeps both within 0 to 1.
void MediaFeedbackLineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double arriving = std::clamp(line_.progress(), 0.0, 1.0);
    if (const std::optional<MediaFeedbackLine>& leaving = line_.previous()) {
        painter.setOpacity(1 - arriving);
        paintLine(painter, *leaving);
    }
    painter.setOpacity(arriving);
    paintLine(painter, line_.current());
}

// Centres symbol, gap and text as one group. In a width of 200, a glyph of 10, a gap of 5 and a
// text of 85 leave 100, so the glyph starts at 50 and the text at 65. Without a glyph the gap goes
// too, and a blank message draws nothing. The progress mark wins over the line's own symbol.
void MediaFeedbackLineView::paintLine(QPainter& painter, const MediaFeedbackLine& line) const {
    if (line.message.empty()) return;
    const double m = mediaScale(appearance_.sizeScale().value());
    RGBAColor color = line.isError ? DesignTokens::tintError : DesignTokens::textSecondary;
    if (line.isError) color.alpha *= 0.88;
    const QFont font = scaledMediaFont(appearance_, 9.5, QFont::Medium);
    const QString message = NimbrelLocalization::text(line.message);
    const double glyph = line.showsProgress || !line.symbol.empty() ? SymbolImage::side(8.5 * m) : 0;
    const double spacing = glyph > 0 ? 5 * m : 0;
    const double textWidth = QFontMetricsF(font).horizontalAdvance(message);
    double x = (width() - glyph - spacing - textWidth) / 2;
    if (glyph > 0) {
        const QString symbol = line.showsProgress ? QStringLiteral("arrow.triangle.2.circlepath")
                                                  : QString::fromStdString(line.symbol);
        SymbolImage::paint(painter, QRectF(x, (height() - glyph) / 2, glyph, glyph), symbol, toQColor(color));
        x += glyph + spacing;
    }
    painter.setFont(font);
    painter.setPen(toQColor(color));
    // The extra unit of width keeps rounding from cutting the last letter.
    painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, message);
}

}  // namespace nimbrel
