/*
 * Paints a tab from two looks, the previous and the current one, and blends their colours by an
 * animated progress. setLook() shifts the current look into the previous one and restarts the
 * progress; each step of it repaints through the change handler. Symbol, title and count switch to
 * the new look at once, while label colour, count colour and tint travel. widthShowingTitle() and
 * paintEvent() add up the same paddings, gaps and fonts, so a change to one needs the same change
 * in the other.
 */
#include "app/shelf/ShelfSectionTab.h"

#include <algorithm>
#include <utility>

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/AccessibleActions.h"
#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/IslandGlass.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {
namespace {

// Between the symbol, the title and the count (not scaled).
constexpr double tabSpacing = 5;

struct TabParts {
    double symbolSide;
    double titleWidth;
    double countWidth;
};

}  // namespace

ShelfSectionTab::ShelfSectionTab(const AppearanceModel& appearance, FrameClock& frames, QWidget* parent)
    : QAbstractButton(parent), appearance_(appearance), progress_(frames, 1) {
    // Read as its title, valued "Selected" or "Not selected".
    AccessibleActions::set(*this, QAccessible::Button, {}, [this] { return look_.accessibleValue; });
    setCursor(Qt::PointingHandCursor);
    // Reached with the Tab key; a click does not move the keyboard focus here.
    setFocusPolicy(Qt::TabFocus);
    // A repaint is enough, since the progress affects colours and not the size.
    progress_.setChangeHandler([this](double) { update(); });
    glassObservations_ = IslandGlass::observeAppearance(appearance_, [this] { update(); });
}

void ShelfSectionTab::setLook(ShelfTabLook look, const MotionAnimation& animation) {
    // An equal look leaves an animation under way alone instead of restarting it.
    if (look == look_) return;
    previous_ = std::exchange(look_, std::move(look));
    // Back to 0 without animation first: a progress resting at 1 would otherwise have no way to
    // go.
    progress_.animateTo(0, MotionAnimation::none());
    progress_.animateTo(1, animation);
    setAccessibleName(look_.title);
    updateGeometry();
    update();
}

void ShelfSectionTab::setShowsTitle(bool showsTitle) {
    if (showsTitle_ == showsTitle) return;
    showsTitle_ = showsTitle;
    updateGeometry();
    update();
}

// Takes the flag as an argument, so either form can be measured without changing the tab. At a
// factor of 1, a title of 40 and a count of 8 give the symbol's side + 45 + 13 + 18.
double ShelfSectionTab::widthShowingTitle(bool showsTitle) const {
    const double f = contentScale(appearance_.sizeScale().value());
    double width = SymbolImage::side(9.5 * f);
    if (showsTitle) {
        width += tabSpacing +
                 QFontMetricsF(scaledFont(appearance_, 10.5, QFont::DemiBold)).horizontalAdvance(look_.title);
    }
    if (look_.count) {
        width += tabSpacing +
                 QFontMetricsF(scaledFont(appearance_, 9, QFont::DemiBold)).horizontalAdvance(*look_.count);
    }
    return width + 2 * 9 * f;
}

QSize ShelfSectionTab::sizeHint() const {
    return QSizeF(std::ceil(widthShowingTitle(showsTitle_)),
                  ShelfWorkspacePresentation::tabMinimumHeight(appearance_.sizeScale().value()))
        .toSize();
}

// At rest the current look counts in full. While moving, a value past the ends, such as 1.05, is
// held to the range 0 to 1.
double ShelfSectionTab::shownProgress() const {
    return progress_.isMoving() ? std::clamp(progress_.value(), 0.0, 1.0) : 1;
}

RGBAColor ShelfSectionTab::shownLabelColor() const {
    return RGBAColor::mix(previous_.labelColor, look_.labelColor, shownProgress());
}

std::optional<RGBAColor> ShelfSectionTab::shownTint() const {
    if (!previous_.tint && !look_.tint) return std::nullopt;
    // No tint is the other tint at no opacity.
    const RGBAColor to = look_.tint.value_or(previous_.tint.value_or(RGBAColor{}).withOpacity(0));
    // Fading in from no tint starts with the new colour at opacity 0, so the hue stays put and the
    // opacity alone moves. Fading out mirrors this with the previous colour.
    const RGBAColor from = previous_.tint.value_or(to.withOpacity(0));
    return RGBAColor::mix(from, to, shownProgress());
}

void ShelfSectionTab::paintEvent(QPaintEvent*) {
    const double f = contentScale(appearance_.sizeScale().value());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    // The radius stops at half the height: a tab 20 high gets 10, not 13, at a factor of 1.
    IslandGlass::paintSurface(painter, bounds, std::min(13 * f, bounds.height() / 2), IslandGlassRole::control,
                              shownTint(), appearance_);
    const QColor label = toQColor(shownLabelColor());
    const double symbolSide = SymbolImage::side(9.5 * f);
    double x = 9 * f;
    SymbolImage::paint(painter, QRectF(x, (height() - symbolSide) / 2, symbolSide, symbolSide), look_.symbol, label);
    x += symbolSide;
    if (showsTitle_) {
        const QFont titleFont = scaledFont(appearance_, 10.5, QFont::DemiBold);
        const double titleWidth = QFontMetricsF(titleFont).horizontalAdvance(look_.title);
        x += tabSpacing;
        painter.setFont(titleFont);
        painter.setPen(label);
        // One unit of spare width keeps rounding from clipping the last letter; x moves on by the
        // measured width alone, so the gap to the count is unaffected.
        painter.drawText(QRectF(x, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, look_.title);
        x += titleWidth;
    }
    if (look_.count) {
        const QFont countFont = scaledFont(appearance_, 9, QFont::DemiBold);
        x += tabSpacing;
        painter.setFont(countFont);
        painter.setPen(toQColor(RGBAColor::mix(previous_.countColor, look_.countColor, shownProgress())));
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, *look_.count);
    }
}

}  // namespace nimbrel
