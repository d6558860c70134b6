/*
 * Draws one to-do as a complete button, an elided title and an optional view at the trailing edge.
 * A changed look enters through setLook, which hands the symbol to the button, replaces the
 * trailing view when the deadline or tag differs, and asks for a repaint. Child widgets are placed
 * by hand in resizeEvent, while the title is painted through a picture cache. Button size and
 * title offset both derive from completeButtonSide, which keeps them aligned.
 */
#include "app/today/TaskRow.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/MotionTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/today/AgendaRowsPresentation.h"
#include "app/today/CapsuleTextView.h"

namespace nimbrel {

namespace {

constexpr double rowSpacing = 9;
constexpr double trailingGap = 6;

// The side never drops below 28: a size factor of 1.5 gives 42, a factor of 0.8 still gives 28.
double completeButtonSide(const AppearanceModel& appearance) {
    return std::max(28.0, 28 * AgendaRowsPresentation::sizeFactor(appearance.sizeScale().value()));
}

}  // namespace

// swap_ starts at 1, the finished state, so the first symbol appears at full strength.
TaskCompleteButton::TaskCompleteButton(const AppearanceModel& appearance, FrameClock& clock, QWidget* parent)
    : QAbstractButton(parent), appearance_(appearance), swap_(clock, 1) {
    setAccessibleName(NimbrelLocalization::text("Complete"));
    setCursor(Qt::PointingHandCursor);
    // Focus arrives by keyboard; a mouse click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    swap_.setChangeHandler([this](double) { update(); });
}

void TaskCompleteButton::setSymbol(const QString& symbol, RGBAColor color) {
    // Setting the same symbol and colour again must not restart a swap that is still running.
    if (symbol == symbol_ && color == color_) return;
    // The first symbol has nothing to replace, so it is stored without an animation.
    if (!symbol_.isEmpty()) {
        previousSymbol_ = symbol_;
        previousColor_ = color_;
        // Goes back to 0 without animation first; otherwise a finished swap would already stand at
        // 1 and the next one would have no distance to run.
        swap_.animateTo(0, MotionAnimation::none());
        swap_.animateTo(1, MotionTokens::forBehavior(MotionTokens::press(), appearance_.motionBehavior()));
    }
    symbol_ = symbol;
    color_ = color;
    update();
}

QSize TaskCompleteButton::sizeHint() const {
    const int side = static_cast<int>(std::ceil(completeButtonSide(appearance_)));
    return {side, side};
}

void TaskCompleteButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double side = SymbolImage::side(appearance_.scaledFontSize(15));
    const QPointF centre = QRectF(rect()).center();
    // Keeps the value usable as an opacity even if the animation leaves the range 0 to 1.
    const double progress = std::clamp(swap_.value(), 0.0, 1.0);
    // At progress 0.25 with full motion the old symbol has 75% of its size and opacity and the new
    // one 25%. With any other behaviour both keep their full size and only the opacities change.
    const bool replaces = appearance_.motionBehavior() == ResolvedMotionBehavior::full;
    const auto draw = [&](const QString& symbol, RGBAColor color, double opacity, double scale) {
        if (opacity <= 0 || scale <= 0) return;
        const double drawn = side * scale;
        painter.setOpacity(opacity);
        SymbolImage::paint(painter, QRectF(centre.x() - drawn / 2, centre.y() - drawn / 2, drawn, drawn), symbol,
                           toQColor(color));
    };
    if (progress < 1 && !previousSymbol_.isEmpty()) {
        draw(previousSymbol_, previousColor_, 1 - progress, replaces ? 1 - progress : 1);
    }
    draw(symbol_, color_, progress, replaces ? progress : 1);
}

TaskRow::TaskRow(const AppearanceModel& appearance, FrameClock& clock, TaskRowLook look,
                 std::function<void()> onComplete, QWidget* parent)
    : QWidget(parent),
      appearance_(appearance),
      look_(std::move(look)),
      button_(new TaskCompleteButton(appearance, clock, this)) {
    button_->setSymbol(look_.iconSymbol, look_.iconColor);
    // onComplete must hold a function, because it is called without a check.
    connect(button_, &QAbstractButton::clicked, this, [onComplete = std::move(onComplete)] { onComplete(); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rebuildTrailing();
    describe();
}

void TaskRow::setLook(TaskRowLook look) {
    if (look == look_) return;
    // Compared before the move below, which overwrites the old look.
    const bool trailingChanged = look.deadline != look_.deadline || look.tag != look_.tag;
    look_ = std::move(look);
    button_->setSymbol(look_.iconSymbol, look_.iconColor);
    if (trailingChanged) rebuildTrailing();
    describe();
    update();
}

void TaskRow::describe() {
    setAccessibleName(look_.title);
    setAccessibleDescription(look_.accessibleValue);
}

void TaskRow::rebuildTrailing() {
    // The pointer is cleared right after the delete because trailingWidth and resizeEvent test it
    // for null, and a look without deadline or tag creates no successor.
    delete trailing_;
    trailing_ = nullptr;
    if (look_.deadline) {
        const bool overdue = look_.deadline->overdue;
        trailing_ = new CapsuleTextView(
            look_.deadline->text, scaledFont(appearance_, 10, QFont::DemiBold),
            overdue ? DesignTokens::tintError : DesignTokens::textSecondary,
            overdue ? DesignTokens::tintError.withOpacity(overdueFillOpacity) : DesignTokens::fillQuaternary, this);
    } else if (look_.tag) {
        // The tag is outside text; the capsule view draws it as plain text, here without a capsule.
        trailing_ = new CapsuleTextView(*look_.tag, scaledFont(appearance_, 10, QFont::Medium),
                                        DesignTokens::textSecondary, RGBAColor{0, 0, 0, 0}, this);
    }
    // A child created after its parent became visible stays hidden until it is shown explicitly.
    if (trailing_ != nullptr) trailing_->show();
    // Replacing the child does not resize the row, so no resize event would place the new view.
    // The handler ignores its argument, which makes null acceptable here.
    resizeEvent(nullptr);
}

QFont TaskRow::titleFont() const {
    QFont font = scaledFont(appearance_, 12.5, QFont::Medium);
    font.setStrikeOut(look_.isCompleting);
    return font;
}

double TaskRow::buttonSide() const {
    return completeButtonSide(appearance_);
}

int TaskRow::trailingWidth() const {
    return trailing_ != nullptr ? trailing_->sizeHint().width() : 0;
}

QString TaskRow::shownTitle() const {
    const double trailing = trailing_ != nullptr ? trailingWidth() + trailingGap : 0;
    // With a row 300 wide, a button of 28 and a trailing view of 50, the title gets 300 - 28 - 9 -
    // 56 = 207. A row too narrow for its parts gives 0 rather than a negative width.
    const double room = std::max(0.0, width() - buttonSide() - rowSpacing - trailing);
    return QFontMetricsF(titleFont()).elidedText(look_.title, Qt::ElideRight, room);
}

QSize TaskRow::sizeHint() const {
    const double trailing = trailing_ != nullptr ? trailingWidth() + trailingGap : 0;
    const QFontMetricsF title(titleFont());
    // The title asks for at most 300, so a long one does not widen the row's hint; shownTitle
    // shortens it to the width actually given.
    const double width = buttonSide() + rowSpacing + std::min(title.horizontalAdvance(look_.title), 300.0) + trailing;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(std::max(buttonSide(), title.height())))};
}

void TaskRow::resizeEvent(QResizeEvent*) {
    const int side = static_cast<int>(std::ceil(buttonSide()));
    button_->setGeometry(0, (height() - side) / 2, side, side);
    if (trailing_ != nullptr) {
        const QSize hint = trailing_->sizeHint();
        trailing_->setGeometry(width() - hint.width(), (height() - hint.height()) / 2, hint.width(), hint.height());
    }
}

void TaskRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFont font = titleFont();
    // The key has to cover whatever the drawing depends on besides the rectangle. The trailing
    // width belongs to it because it decides where the title is cut.
    title_.draw(painter, rect(), {look_.title, look_.isCompleting, font, trailingWidth()}, [&](QPainter& on) {
        on.setRenderHint(QPainter::TextAntialiasing, true);
        on.setFont(font);
        on.setPen(toQColor(look_.isCompleting ? DesignTokens::textTertiary : DesignTokens::textPrimary));
        const double left = buttonSide() + rowSpacing;
        // This rectangle reaches the row's right edge, beneath the trailing view; the eliding in
        // shownTitle is what keeps the text clear of it.
        on.drawText(QRectF(left, 0, std::max(0.0, width() - left), height()),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownTitle());
    });
}

}  // namespace nimbrel
