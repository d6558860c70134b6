/*
 * Draws the empty shelf's invitation and turns it into a drop target while the environment's drop
 * flag is up. Changes of the flag, the scale or the look arrive through observers that call
 * follow, which hands the new state to the symbol, the glass amount and the button, then asks for
 * a repaint. The size hint, the button's place and the painting share one measure of the content,
 * stack, and stay aligned only as long as all three use it.
 */
#include "app/shelf/FileShelfEmptyView.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/IslandGlass.h"
#include "app/design/IslandPillButton.h"
#include "app/design/MotionTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/shelf/FileShelfHub.h"
#include "app/shelf/ShelfViewEnvironment.h"

namespace nimbrel {

using NimbrelLocalization::text;

// The symbol and the glass amount start from the drop state read out of environment_, which is
// declared before them and so is bound first. The environment is held by reference and must
// outlive the view.
FileShelfEmptyView::FileShelfEmptyView(const ShelfViewEnvironment& environment, QWidget* parent)
    : QWidget(parent),
      environment_(environment),
      addButton_(new IslandPillButton(environment.appearance, environment.frames, text("Add…"), QStringLiteral("plus"),
                                      false, false, this)),
      symbol_(environment.frames, symbol(), symbolColor()),
      targeted_(environment.frames, isDropTargeted() ? 1 : 0) {
    connect(addButton_, &QAbstractButton::clicked, this, [this] { environment_.fileHub.addFromOpenPanel(); });
    symbol_.setChangeHandler([this] { update(); });
    targeted_.setChangeHandler([this](double) { update(); });
    // A new scale or look is taken over at once; only a change of the drop flag moves.
    const auto redraw = [this](const auto&) { follow(MotionAnimation::none()); };
    // The flag may be absent; the view then stays in its resting state.
    if (environment_.dropTargeted) {
        observations_.push_back(environment_.dropTargeted->addObserver([this](bool) {
            follow(MotionTokens::forBehavior(MotionTokens::materialize, environment_.appearance.motionBehavior()));
        }));
    }
    observations_.push_back(environment_.appearance.sizeScale().addObserver(redraw));
    glassObservations_ =
        IslandGlass::observeAppearance(environment_.appearance, [this] { follow(MotionAnimation::none()); });
    // The button's visibility and the accessible name are set only in follow, so it has to run
    // once before any change arrives.
    follow(MotionAnimation::none());
}

RGBAColor FileShelfEmptyView::symbolColor() const {
    return isDropTargeted() ? environment_.appearance.accentColor().value() : DesignTokens::textSecondary;
}

bool FileShelfEmptyView::isDropTargeted() const {
    return environment_.dropTargeted && environment_.dropTargeted->value();
}

QString FileShelfEmptyView::symbol() const {
    return isDropTargeted() ? QStringLiteral("arrow.down.doc.fill") : QStringLiteral("plus.rectangle.on.folder");
}

QString FileShelfEmptyView::title() const {
    return text(isDropTargeted() ? "Drop to add" : "Drop files here");
}

void FileShelfEmptyView::follow(const MotionAnimation& animation) {
    const ResolvedMotionBehavior motion =
        animation == MotionAnimation::none() ? ResolvedMotionBehavior::off : environment_.appearance.motionBehavior();
    symbol_.show(symbol(), symbolColor(), MotionTokens::materialize, motion);
    targeted_.animateTo(isDropTargeted() ? 1 : 0, animation);
    addButton_->setVisible(!isDropTargeted());
    setAccessibleName(title());
    updateGeometry();
    // The stack gains or loses the button even when the widget keeps its size, and then Qt sends
    // no resize event. The handler ignores its argument, so null will do.
    resizeEvent(nullptr);
    update();
}

FileShelfEmptyView::Stack FileShelfEmptyView::stack() const {
    const AppearanceModel& appearance = environment_.appearance;
    const double f = contentScale(appearance.sizeScale().value());
    Stack result{.symbolSide = SymbolImage::side(appearance.scaledFontSize(26)),
                 .titleHeight = QFontMetricsF(scaledFont(appearance, 13, QFont::DemiBold)).height(),
                 .noteHeight = QFontMetricsF(scaledFont(appearance, 10.5, QFont::Normal)).height(),
                 .spacing = 7 * f,
                 .height = 0};
    result.height = result.symbolSide + result.spacing + result.titleHeight + result.spacing + result.noteHeight;
    // With a symbol of 26, a title of 16, a note of 13 and gaps of 7 the stack is 69 high; a
    // button of 28 and its gap make it 104.
    if (!isDropTargeted()) result.height += result.spacing + addButton_->sizeHint().height();
    return result;
}

QSize FileShelfEmptyView::sizeHint() const {
    const double f = contentScale(environment_.appearance.sizeScale().value());
    // At f = 1 a stack of 104 asks for 128, the padding included; one of 69 would need 93, so the
    // floor of 104 holds.
    return QSizeF(200, std::max(104 * f, stack().height + 2 * 12 * f)).toSize();
}

void FileShelfEmptyView::resizeEvent(QResizeEvent*) {
    const Stack layout = stack();
    const QSize button = addButton_->sizeHint();
    const double top = (height() - layout.height) / 2;
    // The button is the stack's last row, so it is placed from the bottom: in a height of 128 a
    // stack of 104 starts at 12, and a button of 28 at 88.
    const double buttonTop = top + layout.height - button.height();
    addButton_->setGeometry(
        QRectF((width() - button.width()) / 2.0, buttonTop, button.width(), button.height()).toRect());
}

void FileShelfEmptyView::paintEvent(QPaintEvent*) {
    const AppearanceModel& appearance = environment_.appearance;
    const double f = contentScale(appearance.sizeScale().value());
    const double targeted = std::clamp(targeted_.value(), 0.0, 1.0);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drop target's glass comes in over the resting one.
    if (targeted < 1) {
        IslandGlass::paintSurface(painter, QRectF(rect()), 18 * f, IslandGlassRole::control, std::nullopt, appearance);
    }
    // At 0.25 the resting glass is painted in full with the drop glass over it at a quarter
    // opacity; at 0 or 1 only one of the two is painted.
    if (targeted > 0) {
        painter.setOpacity(targeted);
        IslandGlass::paintSurface(painter, QRectF(rect()), 18 * f, IslandGlassRole::dropTarget,
                                  appearance.accentColor().value().withOpacity(0.48), appearance);
        // Without this the symbol and the text would fade along with the glass.
        painter.setOpacity(1);
    }
    const Stack layout = stack();
    double y = (height() - layout.height) / 2;
    symbol_.paint(painter, QRectF((width() - layout.symbolSide) / 2, y, layout.symbolSide, layout.symbolSide));
    y += layout.symbolSide + layout.spacing;
    painter.setFont(scaledFont(appearance, 13, QFont::DemiBold));
    painter.setPen(toQColor(DesignTokens::textPrimary));
    painter.drawText(QRectF(0, y, width(), layout.titleHeight), Qt::AlignCenter, title());
    y += layout.titleHeight + layout.spacing;
    painter.setFont(scaledFont(appearance, 10.5, QFont::Normal));
    painter.setPen(toQColor(DesignTokens::textSecondary));
    painter.drawText(QRectF(0, y, width(), layout.noteHeight), Qt::AlignCenter, text("Nothing is copied or saved"));
}

}  // namespace nimbrel
