/*
 * Paints a lock-screen card behind its content widget in the material that LockGlassLook::mode
 * picks. The constructor lays out the content inside the margin and observes the appearance
 * values, and a change only schedules a repaint. paintEvent then reads the values afresh through
 * renderingMode and hands over to one paint method. Each material fills the card's shape before it
 * strokes the inner border, so the fill cannot cover the line.
 */
#include "app/design/LockGlassCardSurface.h"

#include <algorithm>
#include <utility>

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/InnerBorder.h"
#include "app/design/QtColor.h"

namespace nimbrel {
namespace {

const StrokeStyle contrastBorder{DesignTokens::contrastStroke, 1.0};

template <typename T>
Subscription redrawOnChange(ObservableReader<T> value, QWidget* widget) {
    // update() merges several changes into one paint. The observer holds a bare pointer, so it
    // must not run after the widget is gone.
    return value.addObserver([widget](const T&) { widget->update(); });
}

}  // namespace

QPainterPath LockGlassCardSurface::cardShape(const QRectF& card, double cornerRadius) {
    QPainterPath shape;
    // A card of 100 by 40 with a radius of 24 gets min(100, 40) / 2 = 20, so the corners on a
    // short side meet without overlapping.
    const double r = std::clamp(cornerRadius, 0.0, std::min(card.width(), card.height()) / 2);
    ContinuousRoundedRect::add(shape, card, r, r);
    return shape;
}

LockGlassCardSurface::LockGlassCardSurface(const AppearanceModel& appearance, double cornerRadius,
                                           LockCardShadow shadow, QWidget* content,
                                           std::optional<ObservableReader<bool>> backdrop, QWidget* parent)
    : QWidget(parent),
      appearance_(appearance),
      backdrop_(std::move(backdrop)),
      cornerRadius_(cornerRadius),
      margin_(shadow == LockCardShadow::drawn ? shadowMargin : 0) {
    // Painting leaves the corners and part of the margin unfilled; a window with an opaque
    // background would hide what lies behind them.
    setAttribute(Qt::WA_TranslucentBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin_, margin_, margin_, margin_);
    layout->addWidget(content);
    // Painting reads each of these values, so a value it newly depends on needs its own entry
    // here, or the card keeps its old look until something else repaints it.
    redrawObservations_.push_back(redrawOnChange(appearance_.lockScreenGlassStyle(), this));
    redrawObservations_.push_back(redrawOnChange(appearance_.materialOpacity(), this));
    redrawObservations_.push_back(redrawOnChange(appearance_.lockCompatibilityRequested(), this));
    redrawObservations_.push_back(redrawOnChange(appearance_.reduceTransparency(), this));
    redrawObservations_.push_back(redrawOnChange(appearance_.contrastWanted(), this));
    if (backdrop_) redrawObservations_.push_back(redrawOnChange(*backdrop_, this));
}

LockGlassRenderingMode LockGlassCardSurface::renderingMode() const {
    LockGlassInputs inputs;
    inputs.compatibilityRequested = appearance_.lockCompatibilityRequested().value();
    if (backdrop_) inputs.hasBackdrop = backdrop_->value();
    inputs.reduceTransparency = appearance_.reduceTransparency().value();
    inputs.nativeGlassSystem = appearance_.nativeGlassAvailable();
    inputs.materialOpacity = appearance_.materialOpacity().value();
    inputs.style = appearance_.lockScreenGlassStyle().value();
    return LockGlassLook::mode(inputs);
}

void LockGlassCardSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The same margin as in the layout, so the card lies exactly behind the content: with 26 on
    // each side, a width of 352 leaves 300.
    const QRectF card = QRectF(rect()).adjusted(margin_, margin_, -margin_, -margin_);
    const bool contrast = appearance_.contrastWanted().value();
    switch (renderingMode()) {
    case LockGlassRenderingMode::opaque:
        paintOpaque(painter, card);
        break;
    case LockGlassRenderingMode::translucent:
        paintTranslucent(painter, card, contrast);
        break;
    case LockGlassRenderingMode::nativeGlass:
    case LockGlassRenderingMode::legacy:
        paintLegacy(painter, card, contrast);
        break;
    }
}

void LockGlassCardSurface::paintOpaque(QPainter& painter, const QRectF& card) {
    painter.fillPath(cardShape(card, cornerRadius_), toQColor(RGBAColor::white(0.1)));
    // This material takes the contrast border whether or not contrast is wanted, which is why it
    // gets no flag.
    strokeInnerBorder(painter, card, cornerRadius_, contrastBorder);
}

void LockGlassCardSurface::paintTranslucent(QPainter& painter, const QRectF& card, bool contrast) {
    paintTranslucentFill(painter, card);
    strokeInnerBorder(painter, card, cornerRadius_,
                      contrast ? contrastBorder : StrokeStyle{RGBAColor::white(1, 0.2), 0.8});
}

// The style's translucent fill: sRGB white 0.06 at 0.40, 0.55 or 0.72.
void LockGlassCardSurface::paintTranslucentFill(QPainter& painter, const QRectF& card) {
    const double opacity = LockGlassLook::translucentFillOpacity(appearance_.lockScreenGlassStyle().value());
    painter.fillPath(cardShape(card, cornerRadius_), toQColor(RGBAColor::white(0.06, opacity)));
}

void LockGlassCardSurface::paintLegacy(QPainter& painter, const QRectF& card, bool contrast) {
    // A soft shadow of black at 0.24, 8 points down, spread over about 18 points in fading rings.
    constexpr int rings = 6;
    // Spread falls from 18 to 3, so a ring reaches from 9 down to 1.5 points beyond the shifted
    // card. Each has an opacity of 0.24 / 6 = 0.04, and where all six overlap they build up to 1 -
    // 0.96^6, about 0.22. The lowest edge is 8 + 9 = 17 points below the card, within the margin
    // of 26; without a margin the loop does not run.
    for (int ring = margin_ > 0 ? rings : 0; ring >= 1; --ring) {
        const double spread = 18.0 * ring / rings;
        const QRectF shadow = card.translated(0, 8).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2);
        // The radius grows by as much as each side, which keeps the ring's corners parallel to the
        // card's.
        painter.fillPath(cardShape(shadow, cornerRadius_ + spread / 2), toQColor(RGBAColor{0, 0, 0, 0.24 / rings}));
    }
    painter.fillPath(cardShape(card, cornerRadius_), toQColor(RGBAColor{0, 0, 0, 0.1}));
    // Where the blur of what lies behind would be: nothing blurs it here, and the style's fill lets it show.
    paintTranslucentFill(painter, card);
    const double wash = LockGlassLook::legacyWashOpacity(appearance_.materialOpacity().value(),
                                                         appearance_.lockScreenGlassStyle().value());
    // The wash goes over the style's fill and darkens it together with what shows through; in the
    // other order the lighter fill would lie on top.
    painter.fillPath(cardShape(card, cornerRadius_), toQColor(RGBAColor{0, 0, 0, wash}));
    strokeInnerBorder(painter, card, cornerRadius_,
                      contrast ? contrastBorder : StrokeStyle{RGBAColor::white(1, 0.16), 0.5});
}

}  // namespace nimbrel
